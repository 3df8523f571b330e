// Sprite: a node showing a sprite frame (from the frame cache, a file, or a texture rectangle) as
// one textured quad with the node's full transform, opacity and tint.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    /// An empty sprite (draws nothing until it gets a frame).
    static Sprite* create();
    /// From a frame of the SpriteFrameCache; null when the name is unknown (logged).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// From a picture file (bare name through FileUtils, or a path, e.g. in the writable directory);
    /// null when it is missing or corrupt (logged).
    static Sprite* create(const std::string& file);
    /// From a part of a texture; `rect` in pixels from the texture's top-left corner.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame);
    const char* typeName() const override { return "Sprite"; }

    /// Shows another frame; the content size becomes its original size. False (and the picture kept)
    /// when the name is unknown.
    bool setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    /// Shows a whole picture file; false (picture kept) when it cannot be loaded.
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    /// Mirrors the picture inside the content rectangle (the node's transform is unchanged).
    void setFlippedX(bool on) {
        if (on != flippedX_) markContentChanged();
        flippedX_ = on;
    }
    void setFlippedY(bool on) {
        if (on != flippedY_) markContentChanged();
        flippedY_ = on;
    }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    /// The frame name, or the file it was made from.
    std::optional<std::string> debugFrame() const override;

    Sprite();

protected:
    RefPtr<SpriteFrame> frame_;
    std::string source_;  // frame name or file, for node dumps
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace eng
