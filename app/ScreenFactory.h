// Builds the scene of a screen id: the one place that knows every screen class.
#pragma once

#include "app/SceneId.h"

namespace eng {
class Scene;
}

/// A new scene for `id` (autoreleased), or null when it fails to build.
eng::Scene* createScreenScene(ZRSceneManage id);
/// The first scene of a launch: the loading screen.
eng::Scene* createLoadingScene();
