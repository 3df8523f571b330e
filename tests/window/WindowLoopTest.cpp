// The window loop on a real X display (Xvfb): the window it opens, touches from pushed mouse
// events through the letterbox, Escape as the back key, minimise and restore, closing, drawing,
// every key of the game's from its SDL symbol, frame timing, and whole windowed runs with --frames
// and --script.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "WindowTestApp.h"
#include "XvfbDisplay.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlApp.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/runner/RunOptions.h"
#include "engine/runner/Runner.h"

using eng::Director;
using eng::sdl::SdlApp;
using windowtest::Heard;

namespace {

// Runs a real SdlApp against a test app that records what it hears. Tests push SDL events, call
// runOnce() to have them handled, then look at app.heard and the director. The X display is shared
// by the suite; the loop is made anew by start().
class WindowLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new windowtest::XvfbDisplay(); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        if (!display->available()) GTEST_SKIP() << "no X display and Xvfb could not be started";
    }
    void TearDown() override {
        // The loop is destroyed before the director singleton is reset. Tests that call start()
        // more than once repeat these two steps in between.
        loop.reset();
        Director::getInstance()->reset();
    }
    /// Opens and launches a window loop stepping a fixed 1/60 s per frame.
    void start() {
        // The order matters: the window is opened first, the launch then finds it, and the fixed
        // step is set before the first frame. That frame has already run when start() returns.
        loop = std::make_unique<SdlApp>(app);
        ASSERT_EQ(loop->open(), SdlApp::OpenResult::Opened);
        ASSERT_TRUE(loop->launch());
        loop->setFixedStep(1.0f / 60);
        ASSERT_TRUE(loop->runOnce());
    }
    uint32_t windowId() const { return loop->window()->windowId(); }
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error. The event is copied into the queue and has no effect until the next
    // runOnce().
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in. A
        // motion carries a mask of held buttons, a press or release a single button.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = windowId();
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    void key(Uint32 type, SDL_Keycode sym, bool repeat = false, Uint16 mod = KMOD_NONE,
             SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        // SDL flags the extra key-downs of a held key as repeats; pushing one with this set
        // imitates holding the key.
        e.key.repeat = repeat;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = what;
        push(e);
    }
    /// Resizes the window and runs the loop until the director's viewport has followed.
    void resizeTo(int w, int h) {
        // The window server may apply the new size later, so one frame is not enough. Up to 200
        // tries with 5 ms sleeps give it at least a second before the test fails.
        loop->window()->setWindowSize({float(w), float(h)});
        for (int i = 0; i < 200; ++i) {
            loop->runOnce();
            if (Director::getInstance()->getViewport() == eng::computeShowAll({float(w), float(h)}, {1280, 720}))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        FAIL() << "the viewport did not follow the resize to " << w << "x" << h;
    }
    void expectHeard(size_t index, const char* what, eng::Vec2 at) {
        // Guards the indexing below, but returns from this helper only, so a test that needs an
        // exact count asserts it itself.
        ASSERT_GT(app.heard.size(), index) << "nothing heard at " << index;
        EXPECT_EQ(app.heard[index].what, what) << index;
        // Mouse positions are whole window pixels: one is 1.44 design units at this size.
        EXPECT_NEAR(app.heard[index].at.x, at.x, 1.5) << what;
        EXPECT_NEAR(app.heard[index].at.y, at.y, 1.5) << what;
    }

    static windowtest::XvfbDisplay* display;
    windowtest::WindowTestApp app;
    // Declared after app and so destroyed before it, since the loop is built on app.
    std::unique_ptr<SdlApp> loop;
};
windowtest::XvfbDisplay* WindowLoopTest::display = nullptr;

TEST_F(WindowLoopTest, OpensTheWindowBeforeLaunchWithTheRequestedGLAttributes) {
    start();
    eng::sdl::SdlWindow* window = loop->window();
    EXPECT_EQ(Director::getInstance()->getView(), window) << "the launch finds the window already there";
    EXPECT_FALSE(app.viewExistedAtGLAttrs) << "GL attributes are asked for before the window exists";
    int stencil = 0, depth = 0, red = 0;
    // SDL reports what the current context really has, not what was asked for, so this needs the
    // window's context to exist.
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    EXPECT_EQ(stencil, 8);
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(window->getTitle(), "Blackjack");
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Blackjack");
    EXPECT_EQ(window->getFrameSize(), eng::Size(1280, 720));
    EXPECT_TRUE(window->isOnScreen());
    EXPECT_TRUE(SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_RESIZABLE);
}

TEST_F(WindowLoopTest, MouseBecomesTouchZeroInDesignCoordinatesThroughTheLetterbox) {
    start();
    resizeTo(1000, 500);  // 2:1: scale 500/720, the design area from x = 55.6 to 944.4
    const float s = 500.0f / 720;
    // The design area is 1280 * 0.694 = 888.9 pixels wide, which leaves 111.1 to split: 55.6 on
    // each side.
    const float left = (1000 - 1280 * s) / 2;
    mouse(SDL_MOUSEBUTTONDOWN, 20, 250);  // in the left border
    mouse(SDL_MOUSEBUTTONUP, 20, 250);
    loop->runOnce();
    EXPECT_TRUE(app.heard.empty()) << "a press in the border is ignored, and so is its release";

    mouse(SDL_MOUSEBUTTONDOWN, 500, 250);
    // 55.6 + 222.2 is cut to pixel 277, which maps back to 318.9, within the tolerance of 320. Row
    // 125 is 180 units from the top, so design y is 720 - 180 = 540.
    mouse(SDL_MOUSEMOTION, int(left + 320 * s), 125);
    // x 990 is past the design area's right edge at 944.4 and y -40 is above the window, so the
    // touch lands on the top right corner, (1280, 720).
    mouse(SDL_MOUSEMOTION, 990, -40);    // out of the design area and the window: clamped
    mouse(SDL_MOUSEBUTTONUP, 998, 530);  // released below the window (the mouse is captured)
    loop->runOnce();
    // Four events heard from four pushed: motions handled in the same frame are not merged.
    ASSERT_EQ(app.heard.size(), 4u);
    expectHeard(0, "began", {640, 360});
    expectHeard(1, "moved", {320, 540});
    expectHeard(2, "moved", {1280, 720});
    expectHeard(3, "ended", {1280, 0});
    // The release ends the touch even though it came from outside the design area.
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher().hasActiveTouch(0));
}

TEST_F(WindowLoopTest, EscapeIsTheBackKeyPressedOnceAndReleased) {
    start();
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, /*repeat=*/true);
    key(SDL_KEYDOWN, SDLK_ESCAPE, /*repeat=*/true);
    loop->runOnce();
    ASSERT_EQ(app.heard.size(), 1u) << "holding the key is one press";
    EXPECT_EQ(app.heard[0].what, "keydown");
    EXPECT_EQ(app.heard[0].key, int(eng::KeyCode::Back));
    key(SDL_KEYUP, SDLK_ESCAPE);
    loop->runOnce();
    ASSERT_EQ(app.heard.size(), 2u);
    EXPECT_EQ(app.heard[1].what, "keyup");
    // The release is compared with the plain number, so renumbering the key codes would fail here
    // and not pass unnoticed.
    EXPECT_EQ(app.heard[1].key, 6);
}

TEST_F(WindowLoopTest, TheKeyboardsKeysBecomeTheirKeyCodes) {
    start();
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        eng::KeyCode code;
    };
    // Letters by their symbol, digits by their place in the top row (an AZERTY "&" is the 1), the
    // keypad's digits and Enter alike.
    const Case cases[] = {
        {SDLK_h, SDL_SCANCODE_H, eng::KeyCode::H},
        {SDLK_a, SDL_SCANCODE_Q, eng::KeyCode::A},  // a French layout's A key
        {SDLK_z, SDL_SCANCODE_Z, eng::KeyCode::Z},
        {SDLK_1, SDL_SCANCODE_1, eng::KeyCode::Digit1},
        {SDLK_AMPERSAND, SDL_SCANCODE_1, eng::KeyCode::Digit1},
        {SDLK_0, SDL_SCANCODE_0, eng::KeyCode::Digit0},
        {SDLK_6, SDL_SCANCODE_6, eng::KeyCode::Digit6},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, eng::KeyCode::Digit4},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, eng::KeyCode::Digit0},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, eng::KeyCode::Backspace},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, eng::KeyCode::Enter},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, eng::KeyCode::Enter},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, eng::KeyCode::Space},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, eng::KeyCode::Back},
        {SDLK_F1, SDL_SCANCODE_F1, eng::KeyCode::F1},
    };
    for (const Case& c : cases) {
        // Each case gives one press and one release, so case i is heard at 2 * i and 2 * i + 1.
        key(SDL_KEYDOWN, c.sym, false, KMOD_NONE, c.scancode);
        key(SDL_KEYUP, c.sym, false, KMOD_NONE, c.scancode);
    }
    key(SDL_KEYDOWN, SDLK_TAB, false, KMOD_NONE, SDL_SCANCODE_TAB);  // no key of the game's
    key(SDL_KEYDOWN, SDLK_F2, false, KMOD_NONE, SDL_SCANCODE_F2);
    loop->runOnce();
    // The fifteen cases make 30 entries. Tab and F2 must add none, and the indexing below relies
    // on the count.
    ASSERT_EQ(app.heard.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(SDL_GetKeyName(cases[i].sym));
        EXPECT_EQ(app.heard[2 * i].what, "keydown");
        EXPECT_EQ(app.heard[2 * i].key, int(cases[i].code));
        EXPECT_EQ(app.heard[2 * i + 1].what, "keyup");
        EXPECT_EQ(app.heard[2 * i + 1].key, int(cases[i].code));
    }
}

TEST_F(WindowLoopTest, F11AndAltEnterToggleBorderlessFullScreenWithoutReachingTheGame) {
    start();
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    loop->runOnce();
    EXPECT_TRUE(loop->window()->isFullscreen());
    // The modifier alone decides: the same Return without Alt reaches the game as Enter.
    key(SDL_KEYDOWN, SDLK_RETURN, false, KMOD_LALT);
    key(SDL_KEYUP, SDLK_RETURN, false, KMOD_LALT);
    loop->runOnce();
    EXPECT_FALSE(loop->window()->isFullscreen());
    // The releases are swallowed along with the presses, so the game never gets a key-up without
    // its key-down.
    EXPECT_TRUE(app.heard.empty());
}

TEST_F(WindowLoopTest, MinimisingStopsTheFramesAndCancelsATouchUntilRestored) {
    start();
    // The button is left down on purpose, so that a touch is active when the window is minimised.
    mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
    loop->runOnce();
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    loop->runOnce();
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_TRUE(loop->isInBackground());
    ASSERT_EQ(app.heard.size(), 2u);
    EXPECT_EQ(app.heard[1].what, "cancelled") << "a touch held while the window goes away is cancelled";
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    auto t0 = std::chrono::steady_clock::now();
    // In the background runOnce() still returns true: the loop is idle, not finished.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop->runOnce());
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames) << "no frames while in the background";
    // Three calls must take 150 ms together, an average of 50 ms each, which a loop that returned
    // at once would miss.
    EXPECT_GE(waited, std::chrono::milliseconds(150)) << "the loop waits for events instead of spinning";
    // The repeated minimise comes before the restore, while the loop is still in the background.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    loop->runOnce();
    loop->runOnce();
    EXPECT_EQ(app.backgrounds, 1) << "a second minimise while minimised is not a second background";
    EXPECT_EQ(app.foregrounds, 1);
    // Only growth is checked, as the number of frames run after the restore is not what matters
    // here.
    EXPECT_GT(Director::getInstance()->getTotalFrames(), frames);
}

TEST_F(WindowLoopTest, ClosingTheWindowOrEndingTheDirectorEndsTheLoopCleanly) {
    start();
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    // A false return means the loop is over; the exit code tells a normal close from a failure.
    EXPECT_FALSE(loop->runOnce());
    EXPECT_EQ(loop->exitCode(), 0);
    loop.reset();
    Director::getInstance()->reset();

    start();
    // SDL_QUIT concerns the whole program and carries no window id, so it is pushed without one.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(loop->runOnce());
    loop.reset();
    Director::getInstance()->reset();

    start();
    // No event is involved this time: the loop has to notice by itself that the director has
    // ended.
    Director::getInstance()->end();
    EXPECT_FALSE(loop->runOnce());
    EXPECT_EQ(loop->exitCode(), 0);
}

TEST_F(WindowLoopTest, DrawsTheSceneWithBlackLetterboxBorders) {
    start();
    resizeTo(960, 720);  // 4:3: borders of 90 px above and below
    loop->runOnce();
    // A picture is a quad of two triangles, so two is the least that shows something was drawn.
    // This is checked before the skip below, so it holds for renderers that cannot read back.
    EXPECT_GE(loop->renderer()->stats().triangles, 2) << "the scene's picture was drawn";
    auto picture = loop->renderer()->readPixels();
    if (!picture || picture->width != 960) GTEST_SKIP() << "this renderer cannot read the window back";
    auto at = [&](int x, int y) { return picture->pixel(x, y); };
    // At scale 0.75 the design area is 540 high and fills rows 90 to 629, so row 360 is inside it
    // while rows 40 and 700 are in the borders.
    EXPECT_GT(at(480, 360)[0], 200) << "the design area shows the red cover";
    EXPECT_LT(at(480, 40)[0], 20) << "the top border is black";
    EXPECT_LT(at(480, 700)[0], 20) << "the bottom border is black";
}

TEST_F(WindowLoopTest, FramesThatWouldShowNothingNewAreNotDrawn) {
    start();
    // The window server's own first events (an expose after mapping, a focus change) ask for a
    // frame each; on a busy machine they come a few frames late. Wait until they are done.
    for (int frames = 0, quiet = 0; frames < 120 && quiet < 10; ++frames) {
        const uint64_t before = loop->framesDrawn();
        loop->runOnce();
        quiet = loop->framesDrawn() == before ? quiet + 1 : 0;
    }
    const uint64_t drawn = loop->framesDrawn();
    for (int i = 0; i < 5; ++i) loop->runOnce();
    EXPECT_EQ(loop->framesDrawn(), drawn) << "nothing changed";
    // At least, not exactly, five: the quiet frames of the wait above were skipped too.
    EXPECT_GE(loop->framesSkipped(), 5u);
    // Each frame is either drawn or skipped, so the two counts must add up to the frames run.
    EXPECT_EQ(loop->framesRun(), uint64_t(loop->framesDrawn() + loop->framesSkipped()));

    app.scene->getChildren().front()->setOpacity(128);
    loop->runOnce();
    EXPECT_EQ(loop->framesDrawn(), drawn + 1) << "a node changed";
    // One change costs one drawn frame; the next has nothing new and is skipped again.
    loop->runOnce();
    EXPECT_EQ(loop->framesDrawn(), drawn + 1);

    // Neither event changes the scene, yet each must force a frame, because the window's contents
    // may no longer be what was last drawn.
    for (Uint8 what : {Uint8(SDL_WINDOWEVENT_EXPOSED), Uint8(SDL_WINDOWEVENT_SIZE_CHANGED)}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = what;
        push(e);
        const uint64_t before = loop->framesDrawn();
        loop->runOnce();
        EXPECT_EQ(loop->framesDrawn(), before + 1) << "window event " << int(what);
    }
    SDL_Event lost{};
    lost.type = SDL_RENDER_TARGETS_RESET;
    push(lost);
    const uint64_t before = loop->framesDrawn();
    loop->runOnce();
    EXPECT_EQ(loop->framesDrawn(), before + 1) << "the render targets were lost";
}

TEST_F(WindowLoopTest, EachFrameGetsTheRealElapsedTimeCappedAtATenthOfASecond) {
    start();
    // Drops the fixed 1/60 s set by start(), which would otherwise hide the measured time.
    loop->setFixedStep(std::nullopt);
    // Sets the starting point for the measurement, so the next frame's time covers the sleep and
    // not the test's setup.
    loop->runOnce();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    loop->runOnce();
    const float dt = Director::getInstance()->getDeltaTime();
    // The lower bound sits a little under the 30 ms slept, and the upper one makes sure the cap
    // was not what gave the value.
    EXPECT_GE(dt, 0.025f);
    EXPECT_LT(dt, 0.1f);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    loop->runOnce();
    // After 250 ms the frame is told 0.1 s, so a long stall cannot make the game jump ahead.
    EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), 0.1f);
    // Paced: ten frames take about ten intervals, whether vsync or the sleep does the waiting.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) loop->runOnce();
    // At 60 frames a second ten intervals are about 167 ms; 120 leaves room for jitter and still
    // fails a loop that does not wait.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(120));
}

TEST_F(WindowLoopTest, WindowedRunsHonourFramesAndScripts) {
    eng::RunOptions options;
    options.frames = 5;
    // Taken as a difference, so the check does not depend on the director's count starting at
    // zero.
    const uint64_t before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(eng::runWindowed(app, options), 0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 5u);
    EXPECT_TRUE(eng::AudioEngine::getInstance().isSilent()) << "the device is given back when the window closes";
    Director::getInstance()->reset();

    const std::string script = (std::filesystem::temp_directory_path() / "window-script.txt").string();
    // The temporary stream is closed at the end of the statement, so the whole script is on disk
    // before the run opens it.
    std::ofstream(script) << "wait 2\ntap 640 360\nkey back\nquit\n";
    // Clears the limit of five frames as well, leaving the script's quit to end the run.
    options = {};
    options.scriptPath = script;
    app.heard.clear();
    EXPECT_EQ(eng::runWindowed(app, options), 0);
    // The tap gives a began and an ended, the back key the other two entries.
    ASSERT_EQ(app.heard.size(), 4u);
    expectHeard(0, "began", {640, 360});
    expectHeard(1, "ended", {640, 360});
    EXPECT_EQ(app.heard[2].key, int(eng::KeyCode::Back));
    Director::getInstance()->reset();

    std::ofstream(script) << "tap nowhere/at/all\n";
    EXPECT_EQ(eng::runWindowed(app, options), 2) << "a failing script fails the run";
    std::filesystem::remove(script);
}

TEST(WindowWithoutDisplay, ReturnsMinusOneWithAtMostOneLogLine) {
    // The values are copied into strings because the pointers from getenv may not survive the
    // unsetenv calls below.
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    // Both variables have to go, or SDL could still find a display through the other one.
    unsetenv("WAYLAND_DISPLAY");
    int lines = 0;
    eng::log::setSink([&](eng::LogLevel, const std::string&) { ++lines; });
    windowtest::WindowTestApp app;
    int code = eng::sdl::runWindowed(app, {});
    // The sink refers to the local line counter, so it is removed before that goes out of scope.
    eng::log::setSink({});
    // An empty string stands for a variable that was not set, which then stays unset.
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
    EXPECT_EQ(code, -1);
    EXPECT_LE(lines, 1);
    // A failed opening must leave no view behind in the director, which later tests share.
    EXPECT_EQ(Director::getInstance()->getView(), nullptr);
    Director::getInstance()->reset();
}

}  // namespace
