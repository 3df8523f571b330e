// A stand-in screen for those not built yet: shows its name; the loading stand-in goes Home.
#pragma once

#include <string>

#include "app/SceneId.h"
#include "engine/scene/Scene.h"

class PlaceholderScreen : public eng::Layer {
public:
    static eng::Scene* createScene(const std::string& title, int sceneId);
    /// A loading stand-in that goes to Home after 20 frames.
    static eng::Scene* createLoadingScene();
    bool init(const std::string& title);
    const char* typeName() const override { return "PlaceholderScreen"; }
};
