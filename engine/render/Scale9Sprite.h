// Nine-slice sprite: a frame cut into a 3 x 3 grid around a centre rectangle; the corners keep their
// size, the edges stretch along one axis and the centre along both when the content size changes.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    /// `capInsets`: the stretchable centre rectangle in the frame's pixels, x from the left and y from
    /// the top of the untrimmed picture. An empty rectangle means the middle third in each direction.
    /// Null when the frame name is unknown (logged).
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = {});
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = {});
    /// From a picture file (bare name or path); null when it cannot be loaded (logged).
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = {});

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    const char* typeName() const override { return "Scale9Sprite"; }

    /// Changes the picture. The content size stays when one was set with setContentSize, else it
    /// becomes the frame's original size. False (picture kept) when the name is unknown.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    bool setTexture(const std::string& file);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// The frame's untrimmed size in pixels.
    Size getOriginalSize() const;

    void setCapInsets(const Rect& capInsets) {
        if (capInsets != capInsets_) markContentChanged();
        capInsets_ = capInsets;
    }
    const Rect& getCapInsets() const { return capInsets_; }
    /// Off: the whole picture is stretched to the content size (no slicing).
    void setScale9Enabled(bool on) {
        if (on != scale9Enabled_) markContentChanged();
        scale9Enabled_ = on;
    }
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setContentSize(const Size& size) override;
    void setFlippedX(bool on) {
        if (on != flippedX_) markContentChanged();
        flippedX_ = on;
    }
    void setFlippedY(bool on) {
        if (on != flippedY_) markContentChanged();
        flippedY_ = on;
    }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    std::optional<std::string> debugFrame() const override;

    Scale9Sprite();

private:
    RefPtr<SpriteFrame> frame_;
    std::string source_;
    Rect capInsets_;
    bool scale9Enabled_ = true;
    bool sizeSet_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
