// Text widget: keeps its content size equal to the label's.
#include "engine/ui/Text.h"

namespace eng {
namespace {
std::string& defaultFont() {
    // A function-local static is built on first use, so this also works when called from another
    // static's initializer.
    static std::string font;
    return font;
}
}  // namespace

void Text::setDefaultFontName(const std::string& font) { defaultFont() = font; }
const std::string& Text::getDefaultFontName() { return defaultFont(); }

Text::Text() = default;

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // The font comes first, so that setString measures the text with it when it updates the
    // widget's size.
    t->label_->setTTF(fontName, fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // The label must exist before ignoreContentAdaptWithSize, which asks getVirtualRendererSize
    // for the label's size.
    label_ = Label::createWithTTF("", getDefaultFontName(), 24);
    if (!label_) return false;
    label_->setAnchorPoint({0, 0});
    adoptPart(label_.get());
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    textChanged();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    textChanged();
}

void Text::setTextAreaSize(const Size& size) {
    area_ = size;
    label_->setDimensions(size.width, size.height);
    textChanged();
}

void Text::enableOutline(const Color4B& color, int width) {
    label_->enableOutline(color, width);
    textChanged();
}

// This reaches onSizeChanged in both size modes, so with a fixed size the label's box goes back to
// the widget's size after setTextAreaSize has changed it.
void Text::textChanged() { updateSizeFromRenderer(); }

void Text::onSizeChanged() {
    // A fixed size (ignoreContentAdaptWithSize(false)) becomes the label's box.
    if (!isIgnoreContentAdaptWithSize()) {
        const Size& s = getContentSize();
        // Spares the label a new setDimensions when only the text or font changed, since those
        // changes end up here too.
        if (area_ != s) {
            area_ = s;
            label_->setDimensions(s.width, s.height);
        }
    }
}

void Text::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    label_->visit(renderer, world, state);
}

}  // namespace eng
