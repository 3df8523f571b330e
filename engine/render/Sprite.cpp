// Sprite: one textured quad per frame, trimmed and turned frames mapped back to their original box.
#include "engine/render/Sprite.h"

#include <utility>

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/render/QuadDrawing.h"

namespace eng {

Sprite::Sprite() = default;

Sprite* Sprite::create() { return makeAutoreleased<Sprite>(); }

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    Sprite* s = createWithSpriteFrame(frame);
    if (s) s->source_ = frameName;
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = makeAutoreleased<Sprite>();
    if (s) s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return nullptr;
    Sprite* s = createWithTexture(texture);
    if (s) s->source_ = file;
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(texture, rect, false, {}, rect.size));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame != frame_.get()) markContentChanged();
    frame_ = frame;
    source_ = frame ? frame->getName() : std::string();
    if (source_.empty() && frame && frame->getTexture()) source_ = frame->getTexture()->getPath();
    if (frame) Node::setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (!frame) return false;
    setSpriteFrame(frame);
    source_ = frameName;
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance().addImage(file);
    if (!texture) return false;
    setTexture(texture);
    source_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    setSpriteFrame(texture ? SpriteFrame::createWithTexture(texture) : nullptr);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!frame_) return;
    const Rect trimmed = frame_->getTrimmedRect();
    QuadUv uv = frame_->uvFor({0, 0, trimmed.size.width, trimmed.size.height});
    Rect local = trimmed;
    const Size& box = getContentSize();
    if (flippedX_) {
        local.origin.x = box.width - trimmed.maxX();
        std::swap(uv.bl, uv.br);
        std::swap(uv.tl, uv.tr);
    }
    if (flippedY_) {
        local.origin.y = box.height - trimmed.maxY();
        std::swap(uv.bl, uv.tl);
        std::swap(uv.br, uv.tr);
    }
    drawQuad(renderer, frame_->getTexture(), world, local, uv, vertexColor(state));
}

std::optional<std::string> Sprite::debugFrame() const {
    if (source_.empty()) return std::nullopt;
    return source_;
}

}  // namespace eng
