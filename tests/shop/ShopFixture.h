// The shop's scene tests: the screen fixture (search paths, sheets, a fresh SQLite store, silent
// audio) with a host that writes down what it is asked and whose video availability the test sets,
// and the shop opened as a screen or over the table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenFixture.h"
#include "screens/Shop.h"
#include "support/RecordingHost.h"
#include "table/Game.h"

namespace shoptest {

using testsupport::toastsIn;

class ShopTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        loadAssetsNow();
        auto recording = std::make_unique<testsupport::RecordingHost>();
        host = recording.get();
        JniManager::installHost(std::move(recording));
    }
    void TearDown() override {
        host = nullptr;
        ScreenFixture::TearDown();
        JniManager::setVideoListener(nullptr);
    }

    /// Goes to the shop the way Home does; the new shop (its first frame not run yet).
    static Shop* openShop() {
        Manager::goScene(ZRSceneShop);
        return runningShop();
    }
    /// The shop that is the running screen, or null.
    static Shop* runningShop() {
        eng::Scene* scene = runningScene();
        return scene ? dynamic_cast<Shop*>(scene->getChildByName("shop")) : nullptr;
    }
    /// The table with `money`, reached through navigation; the rack has fanned out.
    Game* openTable(long money) {
        Manager::setPlayerMoney(money);
        Manager::goScene(ZRSceneGame);
        step(40);
        eng::Scene* scene = runningScene();
        return scene ? dynamic_cast<Game*>(scene->getChildByName("game")) : nullptr;
    }
    static std::string textOf(const eng::Node* node) { return node ? node->debugText().value_or("") : "(none)"; }

    testsupport::RecordingHost* host = nullptr;
};

}  // namespace shoptest
