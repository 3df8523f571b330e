// Nine-slice sprite: the 3 x 3 cut is made in the untrimmed picture's pixels and then clipped to
// the trimmed part the sheet really stores.
#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/QuadDrawing.h"

namespace eng {
namespace {

// Splits `total` target units into three bands when the source bands are a, middle, b: the outer
// bands keep their size and shrink together when they do not fit.
std::array<float, 4> bands(float a, float b, float total) {
    if (a + b > total && a + b > 0) {
        float k = total / (a + b);
        a *= k;
        b *= k;
    }
    return {0, a, total - b, total};
}

}  // namespace

Scale9Sprite::Scale9Sprite() = default;

Scale9Sprite* Scale9Sprite::create() { return makeAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    Scale9Sprite* s = createWithSpriteFrame(frame, capInsets);
    if (s) s->source_ = frameName;
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    Scale9Sprite* s = makeAutoreleased<Scale9Sprite>();
    if (s) s->initWithSpriteFrame(frame, capInsets);
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    Scale9Sprite* s = createWithSpriteFrame(SpriteFrame::createWithTexture(texture), capInsets);
    if (s) s->source_ = file;
    return s;
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    capInsets_ = capInsets;
    setSpriteFrame(frame);
    return frame != nullptr;
}

Size Scale9Sprite::getOriginalSize() const { return frame_ ? frame_->getOriginalSize() : Size{}; }

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame != frame_.get()) markContentChanged();
    frame_ = frame;
    source_ = frame ? frame->getName() : std::string();
    if (source_.empty() && frame && frame->getTexture()) source_ = frame->getTexture()->getPath();
    if (frame && !sizeSet_) Node::setContentSize(frame->getOriginalSize());
}

bool Scale9Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    source_ = frameName;
    return true;
}

bool Scale9Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setSpriteFrame(SpriteFrame::createWithTexture(texture));
    source_ = file;
    return true;
}

void Scale9Sprite::setContentSize(const Size& size) {
    sizeSet_ = true;
    Node::setContentSize(size);
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!frame_) return;
    const Size orig = frame_->getOriginalSize();
    const Size box = getContentSize();
    if (orig.width <= 0 || orig.height <= 0 || box.width <= 0 || box.height <= 0) return;
    const Rect trimmed = frame_->getTrimmedRect();
    const Color4B color = vertexColor(state);

    // Source bands in the untrimmed picture (x right, y up) and the matching target bands.
    std::array<float, 4> sx{0, orig.width / 3, orig.width * 2 / 3, orig.width};
    std::array<float, 4> sy{0, orig.height / 3, orig.height * 2 / 3, orig.height};
    std::array<float, 4> dx{0, box.width / 3, box.width * 2 / 3, box.width};
    std::array<float, 4> dy = dx;
    if (scale9Enabled_) {
        if (capInsets_.size.width > 0 || capInsets_.size.height > 0 || capInsets_.origin != Vec2{}) {
            float l = std::clamp(capInsets_.minX(), 0.0f, orig.width);
            float r = std::clamp(capInsets_.maxX(), l, orig.width);
            float top = std::clamp(capInsets_.minY(), 0.0f, orig.height);
            float bottom = std::clamp(capInsets_.maxY(), top, orig.height);
            sx = {0, l, r, orig.width};
            sy = {0, orig.height - bottom, orig.height - top, orig.height};
        }
        dx = bands(sx[1], sx[3] - sx[2], box.width);
        dy = bands(sy[1], sy[3] - sy[2], box.height);
    } else {
        sx = {0, 0, orig.width, orig.width};
        sy = {0, 0, orig.height, orig.height};
        dx = {0, 0, box.width, box.width};
        dy = {0, 0, box.height, box.height};
    }

    // Where a source edge lands in the box, worked out once per edge so the two cells that share it
    // get the very same coordinate (and so bit-identical corners): a scaled, see-through box then
    // shows no line where its cells meet, neither a gap nor a pixel blended twice.
    auto place = [](const std::array<float, 4>& src, const std::array<float, 4>& dst, int band, float at) {
        if (at <= src[band]) return dst[band];
        if (at >= src[band + 1]) return dst[band + 1];
        return dst[band] + (at - src[band]) * (dst[band + 1] - dst[band]) / (src[band + 1] - src[band]);
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const float sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
            const float dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            // The part of this cell the sheet stores.
            const float x0 = std::max(sx[i], trimmed.minX()), x1 = std::min(sx[i + 1], trimmed.maxX());
            const float y0 = std::max(sy[j], trimmed.minY()), y1 = std::min(sy[j + 1], trimmed.maxY());
            if (x1 <= x0 || y1 <= y0) continue;
            float left = place(sx, dx, i, x0), right = place(sx, dx, i, x1);
            float bottom = place(sy, dy, j, y0), top = place(sy, dy, j, y1);
            QuadUv uv = frame_->uvFor({x0 - trimmed.minX(), y0 - trimmed.minY(), x1 - x0, y1 - y0});
            if (flippedX_) {
                std::tie(left, right) = std::pair(box.width - right, box.width - left);
                std::swap(uv.bl, uv.br);
                std::swap(uv.tl, uv.tr);
            }
            if (flippedY_) {
                std::tie(bottom, top) = std::pair(box.height - top, box.height - bottom);
                std::swap(uv.bl, uv.tl);
                std::swap(uv.br, uv.tr);
            }
            drawQuadEdges(renderer, frame_->getTexture(), world, left, bottom, right, top, uv, color);
        }
    }
}

std::optional<std::string> Scale9Sprite::debugFrame() const {
    if (source_.empty()) return std::nullopt;
    return source_;
}

}  // namespace eng
