// The window (or offscreen surface) the director draws into, and the show-all arithmetic that maps
// the design area into it.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

/// How the design area is fitted to the frame. ShowAll (value 2) scales uniformly so the whole design
/// area stays visible, centred, with borders where the aspect ratios differ.
enum class ResolutionPolicy { ExactFit = 0, NoBorder = 1, ShowAll = 2 };

/// Where the design area lands in the frame, in pixels (origin top left, y down).
struct Viewport {
    float scale = 1;
    float x = 0, y = 0;           // top-left corner of the design area in the frame
    float width = 0, height = 0;  // size of the design area in the frame
    bool operator==(const Viewport&) const = default;
};

/// Show-all fit of `design` into `frame` (both sizes; frame in pixels).
Viewport computeShowAll(Size frame, Size design);
/// Frame pixel (top-left origin) to design coordinates (bottom-left origin); empty in the borders.
std::optional<Vec2> frameToDesign(const Viewport& vp, Size design, Vec2 pixel);
/// Design coordinates to frame pixels.
Vec2 designToFrame(const Viewport& vp, Size design, Vec2 point);

/// A drawing surface: a window or an offscreen image.
class View : public Ref {
public:
    /// Size in pixels.
    virtual Size getFrameSize() const = 0;
    virtual std::string getTitle() const { return {}; }
    /// The window's title; views without one ignore it.
    virtual void setTitle(const std::string& title) {}
    /// True for a window the player sees (false when headless).
    virtual bool isOnScreen() const { return false; }
};

/// A view with a fixed frame size and no window: headless runs and tests.
class OffscreenView : public View {
public:
    static OffscreenView* create(Size frame);
    bool init(Size frame) {
        frame_ = frame;
        return true;
    }
    Size getFrameSize() const override { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }

private:
    Size frame_;
};

}  // namespace eng
