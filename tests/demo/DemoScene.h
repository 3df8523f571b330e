// The engine's show-piece: one 1280 x 720 scene, built from the game's art, that uses every kind of
// drawing the engine has at once. The screenshot test compares it with a committed picture.
#pragma once

#include "engine/render/RibbonTrail.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PageView.h"

namespace demo {

class DemoScene : public eng::Scene {
public:
    /// Frames (at 1/60 s) after which the scene is in the pose the reference picture shows: the
    /// page view has settled on page 1 and the ribbon trail has a fading tail.
    static constexpr int kSettleFrames = 72;

    /// Search paths, default font, the seven sprite sheets and the title animation. False when any of them
    /// is missing (logged by the caches). Safe to call more than once.
    static bool loadAssets();

    static DemoScene* create();
    bool init() override;
    const char* typeName() const override { return "DemoScene"; }

    /// Drives the ribbon along its path by frame count (not by dt, so the picture never depends on
    /// the step) and turns the page view to page 1 on the first frame.
    void update(float dt) override;

    eng::PageView* pageView() const { return pageView_; }
    eng::RibbonTrail* ribbon() const { return ribbon_; }
    int framesRun() const { return frame_; }

private:
    void buildCardFan();
    void buildMirrorAndTint();
    void buildTitle();
    void buildDialogBox();
    void buildProgress();
    void buildButtons();
    void buildPageView();
    void buildRibbon();
    void showPageDots(size_t current);
    /// The ribbon head's place after `frame` frames.
    static eng::Vec2 ribbonPath(int frame);

    eng::PageView* pageView_ = nullptr;   // child of the scene
    eng::RibbonTrail* ribbon_ = nullptr;  // child of the scene
    eng::Node* dots_ = nullptr;           // page dots under the page view
    int frame_ = 0;
};

}  // namespace demo
