// Button pictures, press looks and title.
#include "engine/ui/Button.h"

#include "engine/ui/Text.h"

namespace eng {

Button::Button() = default;

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

// ---- pictures -------------------------------------------------------------------------------------

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadPicture(Picture& picture, const std::string& name, TextureResType type) {
    markContentChanged();
    picture.sprite.reset();
    picture.name.clear();
    if (name.empty()) return true;
    SpriteFrame* frame = resolvePicture(name, type);
    if (!frame) return false;
    Scale9Sprite* sprite = Scale9Sprite::createWithSpriteFrame(frame, capInsets_);
    if (!sprite) return false;
    picture.sprite = sprite;
    adoptPart(sprite);
    picture.name = name;
    layoutPicture(picture);
    return true;
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type) {
    bool ok = loadPicture(normal_, name, type);
    updateSizeFromRenderer();
    onPressStateChanged();
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type) {
    bool ok = loadPicture(pressed_, name, type);
    onPressStateChanged();
    return ok;
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    bool ok = loadPicture(disabled_, name, type);
    onPressStateChanged();
    return ok;
}

Size Button::getNormalTextureSize() const { return normal_.sprite ? normal_.sprite->getOriginalSize() : Size{}; }

Size Button::getVirtualRendererSize() const { return getNormalTextureSize(); }

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    fixSizeForScale9(enabled);
    for (Picture* p : {&normal_, &pressed_, &disabled_}) layoutPicture(*p);
}

void Button::setCapInsets(const Rect& insets) {
    capInsets_ = insets;
    for (Picture* p : {&normal_, &pressed_, &disabled_})
        if (p->sprite) p->sprite->setCapInsets(insets);
}

void Button::setPressedZoom(float scale) {
    markContentChanged();
    pressedZoom_ = scale;
    onPressStateChanged();
}

void Button::layoutPicture(Picture& picture) {
    if (!picture.sprite) return;
    const Size& s = getContentSize();
    Scale9Sprite* sprite = picture.sprite.get();
    sprite->setScale9Enabled(scale9_);
    sprite->setCapInsets(capInsets_);
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setContentSize(s);
    sprite->setPosition(s.width / 2, s.height / 2);
}

void Button::onSizeChanged() {
    for (Picture* p : {&normal_, &pressed_, &disabled_}) layoutPicture(*p);
    if (title_) title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

const Button::Picture* Button::shownPicture() const {
    switch (currentLook()) {
        case Look::Disabled:
            return disabled_.sprite ? &disabled_ : &normal_;
        case Look::Pressed:
            return pressed_.sprite ? &pressed_ : &normal_;
        case Look::Normal:
            break;
    }
    return &normal_;
}

void Button::onPressStateChanged() {
    // The zoom is drawn on the picture, not on the node, so the button's own scale stays the game's.
    bool zoom = currentLook() == Look::Pressed && !pressed_.sprite;
    if (normal_.sprite) normal_.sprite->setScale(zoom ? pressedZoom_ : 1.0f);
}

// ---- title ----------------------------------------------------------------------------------------

Label* Button::getTitleLabel() {
    if (!title_) {
        title_ = Label::createWithTTF("", Text::getDefaultFontName(), 24, {}, TextHAlignment::Center,
                                      TextVAlignment::Center);
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        adoptPart(title_.get());
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) { getTitleLabel()->setString(text); }
std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }
void Button::setTitleFontName(const std::string& font) { getTitleLabel()->setFontName(font); }
void Button::setTitleFontSize(float size) { getTitleLabel()->setFontSize(size); }
void Button::setTitleColor(const Color4B& color) { getTitleLabel()->setTextColor(color); }

// ---- drawing --------------------------------------------------------------------------------------

void Button::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    const Picture* shown = shownPicture();
    if (shown->sprite) shown->sprite->visit(renderer, world, state);
    if (title_ && !title_->getString().empty()) title_->visit(renderer, world, state);
}

std::optional<std::string> Button::debugFrame() const {
    const Picture* shown = shownPicture();
    if (shown->name.empty()) return std::nullopt;
    return shown->name;
}

std::optional<std::string> Button::debugText() const {
    if (!title_ || title_->getString().empty()) return std::nullopt;
    return title_->getString();
}

}  // namespace eng
