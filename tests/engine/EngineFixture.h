// A running empty scene, stepped at 1/60 s, torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance()->mainLoop(1.0f / 60);
    }
    eng::Scene* scene = nullptr;
};
