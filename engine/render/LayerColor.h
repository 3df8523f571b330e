// A solid-colour rectangle (full screen by default): dimmed backdrops, layout backgrounds.
#pragma once

#include "engine/scene/Scene.h"

namespace eng {

class LayerColor : public Layer {
public:
    /// Full design size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool init(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }

    /// The fill; its alpha multiplies with the node's displayed opacity.
    void setFillColor(const Color4B& color) {
        if (color != fill_) markContentChanged();
        fill_ = color;
    }
    const Color4B& getFillColor() const { return fill_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

private:
    Color4B fill_{0, 0, 0, 0};
};

}  // namespace eng
