// The rewarded-video tests, on the game's fixture: the dialog sheet, and a running scene whose first
// child stands for the screen. Tests that need another host than the desktop one install it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "platform/JniManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

namespace videotest {

using testsupport::toastsIn;

class VideoTest : public testsupport::GameTest {
protected:
    static void SetUpTestSuite() {
        GameTest::SetUpTestSuite();
        eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile("dialog_material.plist");
    }

    void SetUp() override {
        GameTest::SetUp();
        show(newScene());
    }

    void TearDown() override {
        JniManager::installHost(nullptr);
        director()->reset();
        director()->mainLoop(kStep);  // anything the host queued is dropped with no listener left
        JniManager::setVideoListener(nullptr);
        JniManager::setFallbackVideoListener(nullptr);
        GameTest::TearDown();
    }

    /// A scene with a plain layer as its first child, where toasts without a parent go.
    static eng::Scene* newScene() {
        eng::Scene* s = eng::Scene::create();
        eng::Layer* screen = eng::Layer::create();
        screen->setName("screen");
        s->addChild(screen);
        return s;
    }
    /// Replaces the running scene, as a change of screen does.
    void changeScene() { show(newScene()); }
    eng::Node* screen() const { return scene->getChildByName("screen"); }

    testsupport::LogCapture log_;
};

}  // namespace videotest
