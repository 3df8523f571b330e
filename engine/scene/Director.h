// The director: owns the running scene, the scheduler, the action manager and the event dispatcher,
// maps the design area into the view, and runs one frame at a time.
//
// Scene changes happen at once: replaceScene() makes the new scene the running one immediately; the
// old scene gets onExit and cleanup and stays alive until the end of the frame (autorelease), so code
// of the old scene that is still on the stack is safe.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/View.h"

namespace eng {

class Renderer;
class Scene;

class Director {
public:
    static Director* getInstance();
    /// Null once the process-wide director has been destroyed (at exit).
    static Director* getInstanceIfAlive();

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    EventDispatcher& getEventDispatcher() { return dispatcher_; }

    // ---- scenes -----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    /// Number of scene changes so far (tests and the runner watch it).
    uint64_t sceneChanges() const { return sceneChanges_; }

    // ---- view -------------------------------------------------------------------------------
    View* getView() const { return view_.get(); }
    void setView(View* view);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignSize() const { return design_; }
    /// The visible part of the design area (the whole of it under show-all).
    Size getVisibleSize() const { return design_; }
    /// Recomputes the viewport from the view's frame size (call after a resize).
    void updateViewport();
    const Viewport& getViewport() const { return viewport_; }
    /// Frame pixel (top-left origin) to design coordinates; empty in the letterbox borders.
    std::optional<Vec2> frameToDesign(Vec2 pixel) const;

    // ---- frame loop -------------------------------------------------------------------------
    /// Seconds per frame, usually 1/60.
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    /// Stops / restarts the frame loop (the app going to the background and back).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    /// Asks the loop to end after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    /// One frame: scheduler (main-thread queue, updates, timers, actions), then the autorelease
    /// pool is drained. Drawing is separate (drawScene) so headless runs can skip it.
    void mainLoop(float dt);
    /// Draws the running scene into `renderer` in design coordinates.
    void drawScene(Renderer& renderer);
    uint64_t getTotalFrames() const { return frames_; }
    /// Whether anything visible changed since the frame loop saw `contentRevision` (a value of
    /// Node::contentRevision() taken when it last drew): a node's look, place or children, a
    /// scene change, or an action or timer that set any of them. False: the last frame still
    /// shows what the scene holds, and a window need not draw it again.
    static bool hasVisibleChangesSince(uint64_t contentRevision);
    /// dt of the frame being run.
    float getDeltaTime() const { return lastDt_; }

    /// Drops the running scene, all listeners, schedules and actions, and the view (tests).
    void reset();

private:
    Director();
    ~Director();
    void swapTo(Scene* scene);

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher dispatcher_;
    RefPtr<Scene> running_;
    RefPtr<View> view_;
    Size design_{1280, 720};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Viewport viewport_;
    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ending_ = false;
    uint64_t frames_ = 0;
    uint64_t sceneChanges_ = 0;
    float lastDt_ = 0;
};

}  // namespace eng
