// A picture of the statistics screen over a profile with some play behind it. Written only when
// BLACKJACK_SHOTS names a directory (docs/screens for the documentation).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "StatisticsFixture.h"
#include "engine/gfx/Screenshot.h"

using stattest::StatisticsTest;

TEST_F(StatisticsTest, Picture) {
    const char* out = std::getenv("BLACKJACK_SHOTS");
    if (!out || !*out) GTEST_SKIP() << "set BLACKJACK_SHOTS to a directory to write the picture";
    std::filesystem::create_directories(out);
    Manager::setSSTotalTime(3725.9);
    Manager::setSSTotalBet(486500);
    Manager::setSSHighestCash(58250);
    Manager::setSSGamesNumber(213);
    Manager::setSSWinGameNumber(98);
    Manager::setSSBlackjackNumber(11);
    Manager::setSSSurrenderNumber(6);
    Manager::setSSSplitNumber(9);
    Manager::setSSDoubledownNumber(24);
    Manager::setSSPushNumber(17);
    Manager::setSSBestWinStreak(7);
    Manager::setSSHighestWinCash(12000);
    Manager::setOpenCoach(true);
    ASSERT_NE(open(), nullptr);
    step(18);
    const std::string path = std::string(out) + "/statistics.png";
    EXPECT_TRUE(eng::saveScreenshot(*eng::Director::getInstance(), path)) << path;
}
