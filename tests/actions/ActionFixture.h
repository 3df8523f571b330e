// A running scene stepped at 1/60 s that counts its frames; torn down after each test.
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/HasPercentage.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { eng::Director::getInstance()->reset(); }

    /// Runs `frames` frames; `frame` is the number of the last one run (1 for the first).
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            eng::Director::getInstance()->mainLoop(1.0f / 60);
        }
    }
    /// Steps until `frame` reaches `last`.
    void stepTo(int last) { step(last - frame); }

    eng::Node* addNode() {
        eng::Node* n = eng::Node::create();
        scene->addChild(n);
        return n;
    }

    eng::Scene* scene = nullptr;
    int frame = 0;
};

/// A node that shows a percentage, as the progress timer and the loading bar do.
class Bar : public eng::Node, public eng::HasPercentage {
public:
    static Bar* create() { return eng::makeAutoreleased<Bar>(); }
    void setPercentage(float p) override { percent = p; }
    float getPercentage() const override { return percent; }
    float percent = 0;
};
