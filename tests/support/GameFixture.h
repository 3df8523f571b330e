// The fixture for the game's own screens, on top of the scene fixture: the game's search paths and
// font, a fresh SQLite profile in a temporary data directory (also the writable directory), silent
// audio, fresh navigation, no keyboard used yet, and the desktop host installed with a quit handler
// that only counts.
// What the loading screen loads (sheets, the title animation) is loaded by loadAssetsNow().
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Keyboard.h"
#include "app/Manager.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/backend/headless/SilentAudioBackend.h"
#include "engine/base/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "host/DesktopHost.h"
#include "platform/JniManager.h"
#include "support/SceneFixture.h"

namespace testsupport {

/// The texts of the toasts that are children of `parent`, in the order they were added.
inline std::vector<std::string> toastsIn(const eng::Node* parent) {
    std::vector<std::string> out;
    if (!parent) return out;
    for (const auto& child : parent->getChildren()) {
        if (child->getName() != "messageDialog") continue;
        const eng::Node* box = child->getChildByName("messageBox");
        const eng::Node* text = box ? box->getChildByName("messageText") : nullptr;
        out.push_back(text ? text->debugText().value_or("") : "");
    }
    return out;
}

class GameTest : public SceneTest {
protected:
    GameTest() { startsWithScene = false; }

    static void SetUpTestSuite() {
        auto& files = eng::FileUtils::getInstance();
        for (const char* p : {"res", "res/armature", "res/csb", "res/fonts", "res/plist", "res/texture", "res/music"}) {
            bool have = false;
            for (const std::string& h : files.getSearchPaths()) have = have || h == p;
            if (!have) files.addSearchPath(p);
        }
        eng::Text::setDefaultFontName("aparajb.ttf");
    }

    /// The seven sprite sheets and the title animation, at once: every screen but the loading
    /// screen expects them in (the loading screen loads them in the background).
    static void loadAssetsNow() {
        auto& frames = eng::SpriteFrameCache::getInstance();
        for (const char* sheet : {"dialog_material", "function_material", "game_material", "help_material",
                                  "home_material", "more_game_material", "shop_material"})
            if (!frames.isSheetLoaded(std::string(sheet) + ".plist"))
                frames.addSpriteFramesWithFile(std::string(sheet) + ".plist");
        eng::ArmatureDataManager::getInstance().addArmatureFileInfo("homeTitle.ExportJson");
    }

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "blackjack-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        sandbox = pattern;
        dataDir = sandbox / "data";
        std::filesystem::create_directories(dataDir);
        eng::FileUtils::getInstance().setWritablePath(dataDir.string());
        ASSERT_TRUE(eng::KeyValueStore::shared().open(dataDir.string()));
        eng::SilentAudioBackend::install().clearCalls();
        Manager::resetNavigationForTesting();
        keyboard::resetForTesting();
        auto host = std::make_unique<DesktopHost>();
        host->setQuitHandler([this] { ++hostBackClicks; });
        JniManager::installHost(std::move(host));
        SceneTest::SetUp();
    }

    void TearDown() override {
        JniManager::installHost(nullptr);
        SceneTest::TearDown();
        Manager::setClockForTesting({});
        Manager::resetNavigationForTesting();
        if (sandbox.empty()) return;  // skipped before the store was opened
        eng::KeyValueStore::shared().close();
        std::error_code ec;
        std::filesystem::remove_all(sandbox, ec);
    }

    static eng::Scene* runningScene() { return director()->getRunningScene(); }
    /// Steps `seconds` of game time at 1/60 s a frame.
    void stepSeconds(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
    static void backKey() { pressKey(eng::KeyCode::Back); }
    /// The sounds played since the test started (or since the last clear).
    static const std::vector<eng::AudioCall>& audioCalls() { return eng::SilentAudioBackend::current()->calls(); }

    std::filesystem::path sandbox;  // a fresh temporary directory; nothing may be written outside dataDir
    std::filesystem::path dataDir;  // the profile's directory and the writable directory
    int hostBackClicks = 0;         // the host's back key (leaving the app) reached
};

}  // namespace testsupport
