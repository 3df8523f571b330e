// Placeholder screens: a named layer per screen id.
#include "app/PlaceholderScreen.h"

#include "app/Manager.h"
#include "engine/assets/SpriteFrameCache.h"

eng::Scene* PlaceholderScreen::createScene(const std::string& title, int sceneId) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = eng::makeAutoreleased<PlaceholderScreen>(title);
    if (!scene || !layer) return nullptr;
    layer->setTag(sceneId);
    scene->addChild(layer);
    return scene;
}

eng::Scene* PlaceholderScreen::createLoadingScene() {
    eng::Scene* scene = createScene("Loading", -1);
    if (!scene) return nullptr;
    // The real loading screen loads these in the background; the stand-in loads them at once.
    for (const char* sheet : {"dialog_material", "function_material", "game_material", "help_material",
                              "home_material", "more_game_material", "shop_material"})
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(std::string(sheet) + ".plist");
    scene->getChildren().front()->scheduleOnce([](float) { Manager::goScene(ZRSceneHome); }, 20.0f / 60, "goHome");
    return scene;
}

bool PlaceholderScreen::init(const std::string& title) {
    if (!eng::Layer::init()) return false;
    setName(title);
    return true;
}
