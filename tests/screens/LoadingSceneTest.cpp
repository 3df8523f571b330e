// The loading screen: the bar by eighths in any order of completion, the frames registered on the
// first frame with all eight in, Home requested once 20 frames later, real background loads, and a
// back key that does nothing.
#include <algorithm>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "screens/LoadingScene.h"
#include "screens/ScreenFixture.h"

using screentest::ScreenFixture;

namespace {

/// Counts only the completions the test hands it.
struct ManualLoading : LoadingScene {
    void loadFile() override {}
};

class LoadingSceneTest : public ScreenFixture {
protected:
    ManualLoading* start() {
        auto* layer = eng::makeAutoreleased<ManualLoading>();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(layer);
        run(scene);
        return layer;
    }
};

}  // namespace

TEST_F(LoadingSceneTest, TheBarFillsByEighthsWhateverTheOrderOfCompletions) {
    // 'p' a texture, 'a' the animation file; each string is one order of completion, a frame after each.
    for (const char* order : {"ppppppp"
                              "a",
                              "a"
                              "ppppppp",
                              "ppp"
                              "a"
                              "pppp"}) {
        SCOPED_TRACE(order);
        ManualLoading* loading = start();
        step();
        EXPECT_FLOAT_EQ(loading->progressBar->getPercent(), 0);
        float expected = 0;
        for (const char* c = order; *c; ++c) {
            if (*c == 'p') loading->loadingPngCallBack(nullptr);
            if (*c == 'a') loading->loadingArmatureFile(1.0f);
            step();
            expected += 12.5f;
            EXPECT_FLOAT_EQ(loading->progressBar->getPercent(), expected);
        }
    }
}

TEST_F(LoadingSceneTest, AllEightInOneFrameRegisterTheFramesThenAndGoHomeOnceTwentyFramesLater) {
    eng::SpriteFrameCache::getInstance().removeSpriteFrames();
    eng::ArmatureDataManager::getInstance().addArmatureFileInfo(LoadingScene::kArmatureFile);  // for Home
    eng::RefPtr<ManualLoading> loading(start());
    eng::Scene* loadingScene = runningScene();
    step();
    for (int i = 0; i < 7; ++i) loading->loadingPngCallBack(nullptr);
    loading->loadingArmatureFile(1.0f);
    EXPECT_FALSE(eng::SpriteFrameCache::getInstance().isSheetLoaded("home_material.plist"));
    step();
    EXPECT_FLOAT_EQ(loading->progressBar->getPercent(), 100);
    EXPECT_NE(eng::SpriteFrameCache::getInstance().getSpriteFrameByName("home_play_button_normal.png"), nullptr)
        << "the sheets' frames are registered on the frame that counts all eight";
    step(19);
    EXPECT_EQ(runningScene(), loadingScene) << "19 frames after, still loading";
    const auto changes = eng::Director::getInstance()->sceneChanges();
    step();
    ASSERT_NE(runningScene(), loadingScene) << "Home on the 20th frame after";
    EXPECT_EQ(Manager::getCurrentRunningScene(), ZRSceneHome);
    eng::Scene* home = runningScene();
    loading->update(1.0f / 60);  // the old screen's update, were it still called, asks for nothing more
    step(30);
    EXPECT_EQ(runningScene(), home);
    EXPECT_EQ(eng::Director::getInstance()->sceneChanges(), changes + 1) << "Home is requested once";
}

TEST_F(LoadingSceneTest, RealLoadsFinishInTheBackgroundAndTheBarOnlyEverShowsEighths) {
    eng::TextureCache::getInstance().removeAllTextures();
    eng::ArmatureDataManager::getInstance().removeAll();
    eng::Scene* scene = LoadingScene::createScene();
    ASSERT_NE(scene, nullptr);
    auto* loading = dynamic_cast<LoadingScene*>(scene->getChildByName("loading"));
    ASSERT_NE(loading, nullptr);
    run(scene);
    EXPECT_EQ(loading->loadedCount, 0) << "nothing is loaded inside the screen's construction";
    std::vector<float> seen;
    const bool home = stepUntil([&] {
        if (runningScene() == scene) seen.push_back(loading->progressBar->getPercent());
        return runningScene() != scene;
    });
    ASSERT_TRUE(home) << "the loads finished and Home came";
    EXPECT_EQ(Manager::getCurrentRunningScene(), ZRSceneHome);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (float p : seen) EXPECT_FLOAT_EQ(p / 12.5f, static_cast<float>(static_cast<int>(p / 12.5f))) << p;
    EXPECT_FLOAT_EQ(seen.back(), 100);
    EXPECT_NE(eng::TextureCache::getInstance().getTextureForKey("home_material.png"), nullptr);
    EXPECT_NE(eng::ArmatureDataManager::getInstance().getArmatureData("homeTitle"), nullptr);
    EXPECT_NE(eng::TextureCache::getInstance().getTextureForKey("bg_home.png"), nullptr)
        << "Home's background stays cached, preloaded or decoded by Home";
    for (const char* picture : LoadingScene::kOwnPictures)
        EXPECT_EQ(eng::TextureCache::getInstance().getTextureForKey(picture), nullptr)
            << picture << " leaves the cache with the loading screen";
}

TEST_F(LoadingSceneTest, TheBackKeyDoesNothing) {
    ManualLoading* loading = start();
    eng::Scene* scene = runningScene();
    step();
    backKey();
    step();
    EXPECT_EQ(runningScene(), scene);
    EXPECT_EQ(loading->loadedCount, 0);
}
