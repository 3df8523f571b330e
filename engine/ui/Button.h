// Button: a widget showing a normal, pressed or disabled picture (sprite frames or files), optionally
// nine-sliced or stretched to a fixed size, with an optional title text.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng {

class Button : public Widget {
public:
    static Button* create();
    /// Empty names leave that picture out. Never null; a picture that is not found is logged and left out.
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;
    const char* typeName() const override { return "Button"; }

    // ---- pictures ---------------------------------------------------------------------------
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    /// The button's size follows the normal picture unless a size is fixed. An empty name removes it.
    /// False when the picture is not found (the button then shows none).
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    /// Untrimmed size of the normal picture (0 x 0 without one).
    Size getNormalTextureSize() const;

    /// Nine-slice the pictures; turning it on also fixes the size (see ignoreContentAdaptWithSize).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    /// The stretchable centre in the pictures' pixels (x from the left, y from the top).
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }
    /// Scale of the normal picture while pressed when there is no pressed picture; 1 turns it off.
    void setPressedZoom(float scale);
    float getPressedZoom() const { return pressedZoom_; }

    // ---- title ------------------------------------------------------------------------------
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    void setTitleColor(const Color4B& color);
    /// The title label (made on first use), centred on the button; never null.
    Label* getTitleLabel();

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    /// The name of the picture shown now.
    std::optional<std::string> debugFrame() const override;
    std::optional<std::string> debugText() const override;

    Button();

protected:
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;
    void onPressStateChanged() override;

private:
    struct Picture {
        RefPtr<Scale9Sprite> sprite;  // null when not loaded
        std::string name;
    };
    bool loadPicture(Picture& picture, const std::string& name, TextureResType type);
    const Picture* shownPicture() const;
    void layoutPicture(Picture& picture);

    Picture normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    bool scale9_ = false;
    Rect capInsets_;
    float pressedZoom_ = 1.1f;
};

}  // namespace eng
