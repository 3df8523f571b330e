// Screen identifiers handed to Manager::goScene. The numbers are fixed: screens compare them.
#pragma once

enum ZRSceneManage {
    ZRSceneHome = 0,
    ZRSceneHelp = 1,
    ZRSceneGame = 2,
    ZRSceneShop = 3,
    ZRSceneStatistics = 4,
    ZRSceneMoreGame = 5,
};
