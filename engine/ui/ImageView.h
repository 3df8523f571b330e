// ImageView: a widget showing one picture (sprite frame or file), at its own size or stretched
// (optionally nine-sliced) to a fixed size.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Widget.h"

namespace eng {

class ImageView : public Widget {
public:
    static ImageView* create();
    /// Never null; a picture that is not found is logged and the view stays empty.
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    const char* typeName() const override { return "ImageView"; }

    /// False (and the view empty) when the picture is not found; an empty name clears it.
    bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureName() const { return name_; }
    /// Turning nine-slice on also fixes the size (see ignoreContentAdaptWithSize).
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return capInsets_; }

    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    std::optional<std::string> debugFrame() const override;

    ImageView();

protected:
    Size getVirtualRendererSize() const override;
    void onSizeChanged() override;

private:
    RefPtr<Scale9Sprite> sprite_;
    std::string name_;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace eng
