// Image view: one nine-slice sprite drawn over the widget's content rectangle.
#include "engine/ui/ImageView.h"

namespace eng {

ImageView::ImageView() = default;

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(image, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::loadTexture(const std::string& image, TextureResType type) {
    markContentChanged();
    sprite_.reset();
    name_.clear();
    bool ok = true;
    if (!image.empty()) {
        SpriteFrame* frame = resolvePicture(image, type);
        if (frame) {
            sprite_ = Scale9Sprite::createWithSpriteFrame(frame, capInsets_);
            adoptPart(sprite_.get());
            name_ = image;
        }
        ok = sprite_ != nullptr;
    }
    updateSizeFromRenderer();
    return ok;
}

Size ImageView::getVirtualRendererSize() const { return sprite_ ? sprite_->getOriginalSize() : Size{}; }

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    fixSizeForScale9(enabled);
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    if (sprite_) sprite_->setCapInsets(insets);
}

void ImageView::onSizeChanged() {
    if (!sprite_) return;
    const Size& s = getContentSize();
    sprite_->setScale9Enabled(scale9_);
    sprite_->setCapInsets(capInsets_);
    sprite_->setAnchorPoint({0.5f, 0.5f});
    sprite_->setContentSize(s);
    sprite_->setPosition(s.width / 2, s.height / 2);
}

void ImageView::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (sprite_) sprite_->visit(renderer, world, state);
}

std::optional<std::string> ImageView::debugFrame() const {
    if (name_.empty()) return std::nullopt;
    return name_;
}

}  // namespace eng
