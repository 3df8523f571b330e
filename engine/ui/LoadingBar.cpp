// Loading bar: cuts the picture at the percentage (or sizes a nine-slice box to it).
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/render/QuadDrawing.h"

namespace eng {

LoadingBar::LoadingBar() = default;

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, TextureResType type, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(image, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

bool LoadingBar::loadTexture(const std::string& image, TextureResType type) {
    frame_ = image.empty() ? nullptr : resolvePicture(image, type);
    name_ = frame_ ? image : std::string();
    slices_ = frame_ ? Scale9Sprite::createWithSpriteFrame(frame_.get(), capInsets_) : nullptr;
    adoptPart(slices_.get());
    markContentChanged();
    updateSizeFromRenderer();
    return image.empty() || frame_;
}

Size LoadingBar::getVirtualRendererSize() const { return frame_ ? frame_->getOriginalSize() : Size{}; }

void LoadingBar::setPercent(float percent) {
    const float clamped = std::clamp(percent, 0.0f, 100.0f);
    if (clamped != percent_) markContentChanged();
    percent_ = clamped;
}

void LoadingBar::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    markContentChanged();
    fixSizeForScale9(enabled);
}

void LoadingBar::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    if (slices_) slices_->setCapInsets(insets);
}

Rect LoadingBar::filledRect() const {
    const Size& s = getContentSize();
    float w = s.width * percent_ / 100.0f;
    float x = direction_ == Direction::LEFT ? 0 : s.width - w;
    return {x, 0, w, s.height};
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!frame_ || percent_ <= 0) return;
    Rect fill = filledRect();
    if (scale9_) {
        slices_->setAnchorPoint({0, 0});
        slices_->setContentSize(fill.size);
        slices_->setPosition(fill.origin);
        slices_->visit(renderer, world, state);
        return;
    }
    // The picture spans the content rectangle; show the part of its trimmed pixels under `fill`.
    const Size& s = getContentSize();
    Size original = frame_->getOriginalSize();
    if (original.width <= 0 || original.height <= 0) return;
    float sx = s.width / original.width, sy = s.height / original.height;
    Rect trimmed = frame_->getTrimmedRect();
    float x0 = std::max(fill.minX(), trimmed.minX() * sx);
    float x1 = std::min(fill.maxX(), trimmed.maxX() * sx);
    if (x1 <= x0) return;
    Rect sub(x0 / sx - trimmed.minX(), 0, (x1 - x0) / sx, trimmed.size.height);
    Rect local(x0, trimmed.minY() * sy, x1 - x0, trimmed.size.height * sy);
    drawQuad(renderer, frame_->getTexture(), world, local, frame_->uvFor(sub), vertexColor(state));
}

std::optional<std::string> LoadingBar::debugFrame() const {
    if (name_.empty()) return std::nullopt;
    return name_;
}

}  // namespace eng
