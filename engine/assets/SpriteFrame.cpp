// Sprite frames: where a picture sits in its sheet and how to map parts of it to texture coordinates.
#include "engine/assets/SpriteFrame.h"

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    return makeAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Size s = texture->getContentSize();
    return create(texture, {0, 0, s.width, s.height}, false, {}, s);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    if (originalSize_.width <= 0 || originalSize_.height <= 0) originalSize_ = rect.size;
    return true;
}

Rect SpriteFrame::getTrimmedRect() const {
    return {(originalSize_.width - rect_.size.width) / 2 + offset_.x,
            (originalSize_.height - rect_.size.height) / 2 + offset_.y, rect_.size.width, rect_.size.height};
}

QuadUv SpriteFrame::uvFor(const Rect& sub) const {
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    const float w = rect_.size.width, h = rect_.size.height;
    // Part of the unturned picture, in pixels from its top-left corner.
    const float l = sub.minX(), r = sub.maxX();
    const float top = h - sub.maxY(), bottom = h - sub.minY();
    auto uv = [&](float sx, float sy) { return Vec2{(rect_.origin.x + sx) / tw, (rect_.origin.y + sy) / th}; };
    if (!rotated_) return {uv(l, bottom), uv(r, bottom), uv(l, top), uv(r, top)};
    // Stored turned clockwise: the picture's point (x, y from top) sits at (h - y, x) in the sheet.
    (void)w;
    return {uv(h - bottom, l), uv(h - bottom, r), uv(h - top, l), uv(h - top, r)};
}

}  // namespace eng
