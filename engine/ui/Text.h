// Text: a widget around a TTF label. Its content size follows the text (or the text box set with
// setTextAreaSize).
#pragma once

#include <optional>
#include <string>

#include "engine/render/Label.h"
#include "engine/ui/Widget.h"

namespace eng {

class Text : public Widget {
public:
    /// The font of texts made without one (the app sets it at start-up); "" until then.
    static void setDefaultFontName(const std::string& font);
    static const std::string& getDefaultFontName();

    /// Default font, size 24, white, empty text.
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    const char* typeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return label_->getFontName(); }
    /// Design units.
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    void setTextColor(const Color4B& color) { label_->setTextColor(color); }
    const Color4B& getTextColor() const { return label_->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment a) { label_->setHorizontalAlignment(a); }
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    void setTextVerticalAlignment(TextVAlignment a) { label_->setVerticalAlignment(a); }
    /// Width to wrap at and box height, design units; 0 = no wrapping / height follows the text.
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const { return area_; }
    void enableOutline(const Color4B& color, int width);
    void disableOutline() { enableOutline({0, 0, 0, 255}, 0); }
    /// The label that draws the text; owned by the widget.
    Label* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    std::optional<std::string> debugText() const override { return label_->getString(); }

    Text();

protected:
    Size getVirtualRendererSize() const override { return label_->getContentSize(); }
    void onSizeChanged() override;

private:
    void textChanged();

    RefPtr<Label> label_;
    Size area_;
};

}  // namespace eng
