// Solid-colour layer.
#include "engine/render/LayerColor.h"

#include "engine/render/QuadDrawing.h"
#include "engine/scene/Director.h"

namespace eng {

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getDesignSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() { return Layer::init(); }

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    fill_ = color;
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    const Size& s = getContentSize();
    drawSolidRect(renderer, world, {0, 0, s.width, s.height}, vertexColor(state, fill_));
}

}  // namespace eng
