// Layout: background drawing; clipping is the node's own.
#include "engine/ui/Layout.h"

#include "engine/render/QuadDrawing.h"

namespace eng {

Layout::Layout() = default;

Layout* Layout::create() { return makeAutoreleased<Layout>(); }

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0, 0});
    return true;
}

void Layout::setBackgroundColor(const Color3B& color) {
    backgroundColor_ = color;
    backgroundEnabled_ = true;
    markContentChanged();
}

void Layout::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!backgroundEnabled_) return;
    const Size& s = getContentSize();
    drawSolidRect(renderer, world, {0, 0, s.width, s.height},
                  vertexColor(state, Color4B(backgroundColor_, backgroundOpacity_)));
}

}  // namespace eng
