// Layout: a sized panel widget with an optional solid background colour; children may be clipped to
// its rectangle. The base of the list and page views.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {

class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    const char* typeName() const override { return "Layout"; }

    /// Turns the solid background on with this colour.
    void setBackgroundColor(const Color3B& color);
    const Color3B& getBackgroundColor() const { return backgroundColor_; }
    /// 0..255, multiplied by the node's displayed opacity. Default 255.
    void setBackgroundColorOpacity(uint8_t opacity) {
        if (opacity != backgroundOpacity_) markContentChanged();
        backgroundOpacity_ = opacity;
    }
    uint8_t getBackgroundColorOpacity() const { return backgroundOpacity_; }
    void setBackgroundColorEnabled(bool on) {
        if (on != backgroundEnabled_) markContentChanged();
        backgroundEnabled_ = on;
    }
    bool isBackgroundColorEnabled() const { return backgroundEnabled_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

    Layout();

private:
    Color3B backgroundColor_;
    uint8_t backgroundOpacity_ = 255;
    bool backgroundEnabled_ = false;
};

}  // namespace eng
