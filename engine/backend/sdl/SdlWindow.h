// The desktop window as the director's view: an SDL window whose frame size is its drawable size
// in pixels, with its title and borderless full screen; and the arithmetic from window points to
// design coordinates that mouse input goes through.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/View.h"

struct SDL_Window;

namespace eng::sdl {

/// The size a window opens at: `preferred` when it fits in `usable` (the display's usable bounds),
/// else the largest size of the same aspect ratio that fits, in whole even pixels.
Size initialWindowSize(Size usable, Size preferred = {1280, 720});
/// A point in window coordinates (what mouse events carry) to drawable pixels; the two differ on
/// high-density displays.
Vec2 windowToPixel(Vec2 point, Size windowPoints, Size framePixels);
/// Frame pixel to design coordinates with the point first pulled onto the design area, so a drag
/// that leaves it keeps moving along its edge.
Vec2 frameToDesignClamped(const Viewport& vp, Size design, Vec2 pixel);

class SdlWindow : public View {
public:
    /// Opens a resizable, high-density-aware window of `size` points, centred, hidden until show().
    /// Null when SDL cannot make it (logged).
    static SdlWindow* create(const std::string& title, Size size);
    bool init(const std::string& title, Size size);
    ~SdlWindow() override;

    /// Drawable size in pixels (the last known size once the window is closed).
    Size getFrameSize() const override;
    std::string getTitle() const override { return title_; }
    void setTitle(const std::string& title) override;
    bool isOnScreen() const override { return window_ != nullptr; }

    void show();
    /// Size in window coordinates (points).
    Size getWindowSize() const;
    void setWindowSize(Size points);
    /// Switches between a window and borderless full screen on the current display.
    void toggleFullscreen();
    bool isFullscreen() const;

    SDL_Window* sdlWindow() const { return window_; }
    /// The SDL id events carry in their windowID field.
    uint32_t windowId() const { return id_; }
    /// Closes the SDL window now (before the video subsystem goes down); the object stays valid.
    void close();

    SdlWindow() = default;

private:
    SDL_Window* window_ = nullptr;
    uint32_t id_ = 0;
    std::string title_;
    mutable Size lastFrame_;
};

}  // namespace eng::sdl
