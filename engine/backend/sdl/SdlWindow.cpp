// The SDL window view and the window-to-design arithmetic.
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng::sdl {

// Gives back `preferred` when it already fits or when a side of either size is zero or negative.
// Otherwise both sides shrink by the tighter ratio, which keeps the shape: 1602x1000 into 1000x500
// scales by 0.5 to 801x500 and comes out as 800x500.
Size initialWindowSize(Size usable, Size preferred) {
    if (usable.width <= 0 || usable.height <= 0 || preferred.width <= 0 || preferred.height <= 0) return preferred;
    if (preferred.width <= usable.width && preferred.height <= usable.height) return preferred;
    const float scale = std::min(usable.width / preferred.width, usable.height / preferred.height);
    // Rounds down so the result stays inside the usable area; the minimum of 2 keeps a side from
    // becoming zero.
    auto even = [](float v) { return std::max(2.0f, 2 * std::floor(v / 2)); };
    return {even(preferred.width * scale), even(preferred.height * scale)};
}

// On a high-DPI display the frame has more pixels than the window has points: x = 100 in an
// 800-point window with a 1600-pixel frame becomes 200.
Vec2 windowToPixel(Vec2 point, Size windowPoints, Size framePixels) {
    if (windowPoints.width <= 0 || windowPoints.height <= 0) return point;
    return {point.x * framePixels.width / windowPoints.width, point.y * framePixels.height / windowPoints.height};
}

Vec2 frameToDesignClamped(const Viewport& vp, Size design, Vec2 pixel) {
    if (vp.scale <= 0) return {};
    // Clamped in design units: clamping the pixel first can land a rounding error outside.
    const float x = std::clamp((pixel.x - vp.x) / vp.scale, 0.0f, design.width);
    const float yDown = std::clamp((pixel.y - vp.y) / vp.scale, 0.0f, design.height);
    // Pixels count down from the top, design units up from the bottom: with scale 2, vp.y 10 and a
    // design 300 high, pixel y 110 is 50 down, so 250.
    return {x, design.height - yDown};
}

SdlWindow* SdlWindow::create(const std::string& title, Size size) { return makeAutoreleased<SdlWindow>(title, size); }

bool SdlWindow::init(const std::string& title, Size size) {
    title_ = title;
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(size.width),
                               int(size.height), flags);
    if (!window_) {
        ENG_LOGE("window", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    id_ = SDL_GetWindowID(window_);
    SDL_SetWindowMinimumSize(window_, 320, 180);
    return true;
}

SdlWindow::~SdlWindow() { close(); }

void SdlWindow::close() {
    if (!window_) return;
    // Measured while the window still exists, because getFrameSize() answers from this value once
    // it is closed.
    lastFrame_ = getFrameSize();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
}

Size SdlWindow::getFrameSize() const {
    if (!window_) return lastFrame_;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    lastFrame_ = {float(w), float(h)};
    return lastFrame_;
}

void SdlWindow::setTitle(const std::string& title) {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlWindow::show() {
    if (window_) SDL_ShowWindow(window_);
}

Size SdlWindow::getWindowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

void SdlWindow::setWindowSize(Size points) {
    if (window_) SDL_SetWindowSize(window_, int(points.width), int(points.height));
}

bool SdlWindow::isFullscreen() const {
    // The desktop mode's flag includes the plain full-screen bit, so the whole mask is compared; a
    // non-zero test would also accept ordinary full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::toggleFullscreen() {
    if (!window_) return;
    const bool toFull = !isFullscreen();
    if (SDL_SetWindowFullscreen(window_, toFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        ENG_LOGW("window", "cannot switch %s full screen: %s", toFull ? "to" : "out of", SDL_GetError());
}

}  // namespace eng::sdl
