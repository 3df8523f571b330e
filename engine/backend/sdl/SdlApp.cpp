// The window loop on SDL2: event translation, frame timing, drawing and the run's set-up and
// tear-down.
#include "engine/backend/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/app/Application.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/base/Log.h"
#include "engine/events/KeyCode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace eng::sdl {
namespace {

constexpr int kMouseTouchId = 0;
constexpr double kMaxFrameSeconds = 0.1;  // a stall (a dragged window, a debugger) is not replayed
constexpr int kIdleWaitMs = 100;

double secondsBetween(uint64_t from, uint64_t to) { return double(to - from) / double(SDL_GetPerformanceFrequency()); }

/// SDL falls back to drivers that open nothing a player can see; those mean "no display" unless the
/// user asked for them by name.
bool isInvisibleDriver(const char* driver) {
    if (!driver) return true;
    const bool invisible =
        std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return invisible && !(asked && std::strcmp(asked, driver) == 0);
}

std::optional<KeyCode> keyFor(const SDL_Keysym& key) {
    // Letters by what the layout prints on the key (H is hit wherever the layout puts it); digits by
    // the key's place in the top row, since some layouts give those keys other symbols unshifted.
    // The keypad's digits count as digits too.
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return letterKey(char('a' + (sym - SDLK_a)));
    if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9)
        return digitKey(int(key.scancode - SDL_SCANCODE_1) + 1);
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return digitKey(int(sym - SDLK_KP_1) + 1);
    switch (sym) {
        case SDLK_0:
        case SDLK_KP_0:
            return KeyCode::Digit0;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Back;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::Menu;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Enter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_F1:
            return KeyCode::F1;
        default:
            return key.scancode == SDL_SCANCODE_0 ? std::optional<KeyCode>(KeyCode::Digit0) : std::nullopt;
    }
}

/// Starts SDL video on the display the environment names. An X server sometimes refuses a
/// connection made right after another closed, so a refused start is retried a few times before
/// it counts as no display.
bool initVideo() {
    const bool userChose = std::getenv("SDL_VIDEODRIVER") != nullptr;
    const bool x11Only = !userChose && std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    // Without a Wayland session, probing for one only prints complaints.
    if (x11Only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0) SDL_Delay(50);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        if (userChose) break;
    }
    return false;
}

void requestGLAttributes(const GLContextAttrs& a) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
}

}  // namespace

SdlApp::SdlApp(Application& app, FrameHook hook) : app_(app), hook_(std::move(hook)) {}

SdlApp::~SdlApp() {
    Director* director = Director::getInstanceIfAlive();
    if (director && window_ && director->getView() == window_.get()) director->setView(nullptr);
    if (renderer_) TextureCache::getInstance().setLoadedHook({});
    renderer_.reset();
    if (window_) window_->close();
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlApp::OpenResult SdlApp::open() {
    // Without either variable SDL would probe its fallbacks, and some print their own complaints.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ENG_LOGD("window", "no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
        return OpenResult::NoDisplay;
    }
    if (!initVideo()) {
        ENG_LOGW("window", "no display: %s", SDL_GetError());
        return OpenResult::NoDisplay;
    }
    videoInit_ = true;
    if (isInvisibleDriver(SDL_GetCurrentVideoDriver()) || SDL_GetNumVideoDisplays() < 1) {
        ENG_LOGW("window", "no display (SDL video driver \"%s\")", SDL_GetCurrentVideoDriver());
        return OpenResult::NoDisplay;
    }
    // The attributes only take effect if set before the window exists.
    app_.initGLContextAttrs();
    requestGLAttributes(Application::getGLContextAttrs());

    SDL_Rect usable{0, 0, 0, 0};
    Size usableSize;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) usableSize = {float(usable.w), float(usable.h)};
    window_ = SdlWindow::create(kDefaultWindowTitle, initialWindowSize(usableSize));
    if (!window_) return OpenResult::Failed;
    renderer_ = SdlRenderer::createForWindow(window_->sdlWindow(), true, true);
    if (!renderer_) return OpenResult::Failed;
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_->sdlRenderer(), &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // Pictures go up to the window's renderer as they load, and their CPU copies go with that.
    TextureCache::getInstance().setLoadedHook([r = renderer_.get()](Texture2D* t) { r->prepare(t); });
    ENG_LOGI("window", "%dx%d window, %s renderer%s", int(window_->getFrameSize().width),
             int(window_->getFrameSize().height), renderer_->driverName().c_str(), vsync_ ? " with vsync" : "");
    Director::getInstance()->setView(window_.get());
    return OpenResult::Opened;
}

bool SdlApp::launch() {
    if (!app_.applicationDidFinishLaunching()) {
        ENG_LOGE("runner", "the game failed to launch");
        return false;
    }
    // The launch may have changed the design size; fit it to the window as it is now.
    Director::getInstance()->updateViewport();
    if (window_) window_->show();
    lastTick_ = SDL_GetPerformanceCounter();
    return true;
}

void SdlApp::finish(int code) {
    if (!ended_) exitCode_ = code;
    ended_ = true;
}

bool SdlApp::runOnce() {
    if (ended_) return false;
    Director* director = Director::getInstance();
    SDL_Event e;
    if (!director->isAnimating()) {
        // Stopped (in the background): sleep in the event queue instead of spinning.
        if (SDL_WaitEventTimeout(&e, kIdleWaitMs)) handleEvent(e);
        while (!ended_ && SDL_PollEvent(&e)) handleEvent(e);
        if (needsRedraw_ && !background_) draw();
        lastTick_ = SDL_GetPerformanceCounter();  // the stopped time is not one long frame
        return !ended_;
    }
    const uint64_t frameStart = SDL_GetPerformanceCounter();
    while (!ended_ && SDL_PollEvent(&e)) handleEvent(e);
    if (ended_) return false;
    frame();
    if (ended_) return false;
    // A frame that would show what the window shows already is not drawn; the loop still keeps
    // its pace, so waiting for the next change costs a sleep, not a spin.
    if (!skipIdle_ || !drewOnce_ || needsRedraw_ || Director::hasVisibleChangesSince(drawnRevision_))
        draw();
    else
        ++skipped_;
    pace(frameStart);
    return !ended_;
}

void SdlApp::frame() {
    Director* director = Director::getInstance();
    if (hook_) {
        if (std::optional<int> code = hook_(frames_)) return finish(*code);
    }
    if (director->isEnding()) return finish(0);
    const uint64_t now = SDL_GetPerformanceCounter();
    double dt = fixedStep_ ? double(*fixedStep_) : secondsBetween(lastTick_, now);
    if (frames_ == 0 && !fixedStep_) dt = director->getAnimationInterval();
    lastTick_ = now;
    director->mainLoop(float(std::clamp(dt, 0.0, kMaxFrameSeconds)));
    ++frames_;
    if (director->isEnding()) finish(0);
}

void SdlApp::draw() {
    needsRedraw_ = false;
    if (!renderer_) return;
    renderer_->renderScene(*Director::getInstance(), false);
    drawnRevision_ = Node::contentRevision();
    drewOnce_ = true;
    ++drawn_;
}

void SdlApp::pace(uint64_t frameStart) {
    if (fixedStep_) return;
    const double interval = Director::getInstance()->getAnimationInterval();
    const double spent = secondsBetween(frameStart, SDL_GetPerformanceCounter());
    // Trust vsync only when presenting actually waited; a hidden or occluded window often does not.
    if (vsync_ && spent >= interval * 0.5) return;
    if (spent < interval) std::this_thread::sleep_for(std::chrono::duration<double>(interval - spent));
}

void SdlApp::enterBackground() {
    if (background_) return;
    background_ = true;
    cancelTouch();
    app_.applicationDidEnterBackground();
}

void SdlApp::enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.applicationWillEnterForeground();
    needsRedraw_ = true;
    lastTick_ = SDL_GetPerformanceCounter();
}

void SdlApp::cancelTouch() {
    if (!touchDown_) return;
    touchDown_ = false;
    Director::getInstance()->getEventDispatcher().dispatchTouchCancelled(kMouseTouchId, Vec2{});
}

std::optional<Vec2> SdlApp::eventToFrame(int x, int y) const {
    if (!window_ || !window_->sdlWindow()) return std::nullopt;
    return windowToPixel({float(x), float(y)}, window_->getWindowSize(), window_->getFrameSize());
}

void SdlApp::handleMouseButton(const SDL_Event& e, bool down) {
    if (e.button.button != SDL_BUTTON_LEFT || background_) return;
    if (window_ && e.button.windowID != window_->windowId()) return;
    auto pixel = eventToFrame(e.button.x, e.button.y);
    if (!pixel) return;
    Director* director = Director::getInstance();
    EventDispatcher& events = director->getEventDispatcher();
    if (down) {
        if (touchDown_) return;
        auto design = director->frameToDesign(*pixel);
        if (!design) return;  // a press in the letterbox borders
        touchDown_ = true;
        events.dispatchTouchBegan(kMouseTouchId, *design);
    } else if (touchDown_) {
        touchDown_ = false;
        events.dispatchTouchEnded(kMouseTouchId,
                                  frameToDesignClamped(director->getViewport(), director->getDesignSize(), *pixel));
    }
}

void SdlApp::handleMouseMotion(const SDL_Event& e) {
    if (!touchDown_ || background_) return;
    auto pixel = eventToFrame(e.motion.x, e.motion.y);
    if (!pixel) return;
    Director* director = Director::getInstance();
    director->getEventDispatcher().dispatchTouchMoved(
        kMouseTouchId, frameToDesignClamped(director->getViewport(), director->getDesignSize(), *pixel));
}

void SdlApp::handleKey(const SDL_Event& e, bool down) {
    const SDL_Keycode sym = e.key.keysym.sym;
    const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
    if (sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER))) {
        if (down && !e.key.repeat && window_) window_->toggleFullscreen();
        return;
    }
    if (e.key.repeat) return;  // holding a key is one press, then one release
    if (auto code = keyFor(e.key.keysym)) Director::getInstance()->getEventDispatcher().dispatchKey(*code, down);
}

void SdlApp::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            finish(0);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            if (window_ && e.window.windowID != window_->windowId()) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Director::getInstance()->updateViewport();
                    needsRedraw_ = true;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    needsRedraw_ = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    cancelTouch();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    finish(0);
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The still layers' pictures went with the targets; the window shows nothing sound.
            if (renderer_) renderer_->renderTargetsLost();
            needsRedraw_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            handleMouseButton(e, true);
            break;
        case SDL_MOUSEBUTTONUP:
            handleMouseButton(e, false);
            break;
        case SDL_MOUSEMOTION:
            handleMouseMotion(e);
            break;
        case SDL_KEYDOWN:
            handleKey(e, true);
            break;
        case SDL_KEYUP:
            handleKey(e, false);
            break;
        default:
            break;
    }
}

int runWindowed(Application& app, const FrameHook& hook) {
    int code = 0;
    {
        SdlApp loop(app, hook);
        switch (loop.open()) {
            case SdlApp::OpenResult::NoDisplay:
                return -1;
            case SdlApp::OpenResult::Failed:
                return 1;
            case SdlApp::OpenResult::Opened:
                break;
        }
        AudioEngine::getInstance().useBackend(std::make_unique<SdlAudio>());
        if (!loop.launch()) {
            code = 1;
        } else {
            while (loop.runOnce()) {
            }
            code = loop.exitCode();
        }
        // The scene's nodes may still hold sounds; stop them while the device is there.
        AudioEngine::getInstance().shutdown();
    }
    return code;
}

}  // namespace eng::sdl
