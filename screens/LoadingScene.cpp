// The loading screen: background loads counted on the main thread, then the sprite frames, then Home.
#include "screens/LoadingScene.h"

#include <chrono>
#include <thread>

#include "app/Manager.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/runner/RunExtensions.h"
#include "engine/scene/Director.h"
#include "promo/AppsManager.h"

const char* const LoadingScene::kSheets[7] = {"dialog_material.", "function_material.", "game_material.",
                                              "help_material.",   "home_material.",     "more_game_material.",
                                              "shop_material."};
const char* const LoadingScene::kHomePictures[1] = {"bg_home.png"};
const char* const LoadingScene::kOwnPictures[3] = {"bg_loading.png", "loading_bar_bg.png", "loading_bar.png"};

void LoadingScene::registerScriptCommand() {
    eng::ExtraScriptCommand command;
    command.verb = "waitloaded";
    command.usage = "waitloaded";
    command.run = [](const std::vector<std::string>&, std::string& error) {
        eng::Director* director = eng::Director::getInstance();
        auto loadingShown = [director] {
            eng::Scene* scene = director->getRunningScene();
            return scene && scene->getChildByName("loading") != nullptr;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        const float dt = static_cast<float>(director->getAnimationInterval());
        while (loadingShown()) {
            if (std::chrono::steady_clock::now() > deadline) {
                error = "the loading screen did not finish within 30 s";
                return false;
            }
            director->mainLoop(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    };
    eng::addScriptCommand(std::move(command));
}

eng::Scene* LoadingScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    LoadingScene* layer = LoadingScene::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

LoadingScene* LoadingScene::create() { return eng::makeAutoreleased<LoadingScene>(); }

bool LoadingScene::init() {
    if (!eng::Layer::init()) return false;
    setName("loading");
    initObject();
    return true;
}

void LoadingScene::initObject() {
    loadedCount = 0;
    framesAfterLoading = 0;
    // The loads go first: the workers decode the sheets while this thread decodes the screen's own
    // background; their completions only arrive inside a later frame, after the bar exists.
    loadFile();
    if (eng::Node* root = eng::LayoutReader::load("loadingScene")) {
        eng::Node* bg = root->getChildByName("bg");
        progressBar = bg ? bg->getChildByName<eng::LoadingBar>("loadingBar") : nullptr;
        addChild(root);
    }
    if (progressBar) {
        progressBar->setPercent(0);
    } else {
        ENG_LOGE("loading", "the loading layout or its bg/loadingBar is missing; loading goes on without a bar");
    }
    AppsManager::getInstance()->init();
    scheduleUpdate();
}

void LoadingScene::loadFile() {
    // Each completion holds the screen, so a load that finishes after the screen left counts on a
    // screen that still exists.
    eng::RefPtr<LoadingScene> self(this);
    for (const char* sheet : kSheets)
        eng::TextureCache::getInstance().addImageAsync(std::string(sheet) + "png",
                                                       [self](eng::Texture2D* t) { self->loadingPngCallBack(t); });
    eng::ArmatureDataManager::getInstance().addArmatureFileInfoAsync(
        kArmatureFile, [self](float progress) { self->loadingArmatureFile(progress); });
    for (const char* picture : kHomePictures)
        eng::TextureCache::getInstance().addImageAsync(picture, [self](eng::Texture2D* t) {
            if (t) self->homePictures_.emplace_back(t);
        });
}

void LoadingScene::loadingPngCallBack(eng::Texture2D*) {
    ENG_LOGD("loading", "png");
    ++loadedCount;
}

void LoadingScene::loadingArmatureFile(float) {
    ENG_LOGD("loading", "armture");
    ++loadedCount;
}

void LoadingScene::update(float) {
    if (progressBar) progressBar->setPercent(static_cast<float>(loadedCount) / kTotalLoads * 100);
    if (loadedCount != kTotalLoads) return;
    if (framesAfterLoading == 0) {
        ENG_LOGD("loading", "loading plist");
        for (const char* sheet : kSheets)
            eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + "plist");
    } else if (framesAfterLoading == kFramesBeforeHome) {
        // No other screen shows the loading pictures: they go with this screen, not with the run.
        for (const char* picture : kOwnPictures) eng::TextureCache::getInstance().removeTextureForKey(picture);
        Manager::goScene(ZRSceneHome);
    }
    ++framesAfterLoading;
}
