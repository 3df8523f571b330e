// The desktop window loop: opens the window, feeds mouse and keys to the director as touches and
// key codes, runs and draws one frame at a time with real elapsed time, and paces the frames. Sound
// goes to the SDL_mixer device while it runs. What a run adds (a script, a frame limit) comes in
// through the frame hook.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/app/FrameHook.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

union SDL_Event;

namespace eng {

class Application;
class SdlRenderer;

namespace sdl {

class SdlWindow;

/// Runs `app` in a window until it is closed or `hook` ends the run. Returns the process exit code
/// (the hook's, else 0; 1 when the launch fails), or -1 when no window can be opened (no display);
/// the caller then explains and may fall back to --headless.
int runWindowed(Application& app, const FrameHook& hook);

/// The window title the loop opens with; the game may rename the window later (SdlWindow::setTitle).
inline constexpr const char* kDefaultWindowTitle = "Blackjack";

/// One window run, step by step (runWindowed drives it; tests drive it too).
class SdlApp {
public:
    enum class OpenResult { Opened, NoDisplay, Failed };

    explicit SdlApp(Application& app, FrameHook hook = {});
    /// Closes the renderer and the window and shuts the video subsystem down.
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    /// Video, the GL attributes the application asks for, the window, its renderer; the window
    /// becomes the director's view. NoDisplay when SDL finds no display to open a window on.
    OpenResult open();
    /// The application's launch sequence, the window shown. False when the launch fails.
    bool launch();
    /// One turn of the loop: pending events, then while the director animates one frame (real
    /// elapsed time capped at 0.1 s), drawn and presented, then the wait until the next frame is due;
    /// while it does not animate, a wait for events instead. False once the loop has ended.
    bool runOnce();
    /// Handles one event as the loop does (runOnce calls it for each pending event).
    void handleEvent(const SDL_Event& event);

    /// The exit code once runOnce has returned false: the hook's, else 0.
    int exitCode() const { return exitCode_; }
    SdlWindow* window() const { return window_.get(); }
    SdlRenderer* renderer() const { return renderer_.get(); }
    /// True between a minimise and the restore (the frame loop is stopped meanwhile).
    bool isInBackground() const { return background_; }
    bool hasVsync() const { return vsync_; }
    uint64_t framesRun() const { return frames_; }
    /// Frames drawn and presented, and frames run without drawing because nothing visible changed
    /// since the last one drawn (no node's look, place or children, no scene change; an expose,
    /// resize or lost render target draws regardless).
    uint64_t framesDrawn() const { return drawn_; }
    uint64_t framesSkipped() const { return skipped_; }
    /// On by default; off draws every frame.
    void setIdleFrameSkipping(bool on) { skipIdle_ = on; }
    /// Tests: every frame gets `dt` instead of the clock's time, and the loop never sleeps.
    void setFixedStep(std::optional<float> dt) { fixedStep_ = dt; }

private:
    void frame();
    void draw();
    void pace(uint64_t frameStart);
    void enterBackground();
    void enterForeground();
    void handleMouseButton(const SDL_Event& e, bool down);
    void handleMouseMotion(const SDL_Event& e);
    void handleKey(const SDL_Event& e, bool down);
    void cancelTouch();
    void finish(int code);
    std::optional<Vec2> eventToFrame(int x, int y) const;

    Application& app_;
    FrameHook hook_;
    RefPtr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool videoInit_ = false;
    bool vsync_ = false;
    bool background_ = false;
    bool touchDown_ = false;
    bool needsRedraw_ = false;
    bool ended_ = false;
    int exitCode_ = 0;
    uint64_t frames_ = 0;
    uint64_t drawn_ = 0, skipped_ = 0;
    bool skipIdle_ = true;
    bool drewOnce_ = false;
    uint64_t drawnRevision_ = 0;  // Node::contentRevision() as the last drawn frame showed it
    uint64_t lastTick_ = 0;
    std::optional<float> fixedStep_;
};

}  // namespace sdl
}  // namespace eng
