// LoadingBar: a widget showing the first `percent` of a picture, from the left or the right edge.
// Progress actions drive it through HasPercentage.
#pragma once

#include <optional>
#include <string>

#include "engine/render/Scale9Sprite.h"
#include "engine/scene/HasPercentage.h"
#include "engine/ui/Widget.h"

namespace eng {

class LoadingBar : public Widget, public HasPercentage {
public:
    /// LEFT fills from the left edge to the right, RIGHT from the right edge to the left.
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    /// Never null; a picture that is not found is logged and the bar draws nothing.
    static LoadingBar* create(const std::string& image, TextureResType type = TextureResType::LOCAL, float percent = 0);
    bool init() override;
    const char* typeName() const override { return "LoadingBar"; }

    bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    void setDirection(Direction direction) {
        if (direction != direction_) markContentChanged();
        direction_ = direction;
    }
    Direction getDirection() const { return direction_; }
    /// 0 (empty) to 100 (full); clamped.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setPercentage(float percent) override { setPercent(percent); }
    float getPercentage() const override { return percent_; }
    /// Nine-slice: the shown part is a nine-slice box of the filled width instead of a cut picture.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);

    /// The filled part in node space (empty width at 0 %).
    Rect filledRect() const;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    std::optional<std::string> debugFrame() const override;

    LoadingBar();

protected:
    Size getVirtualRendererSize() const override;

private:
    RefPtr<SpriteFrame> frame_;
    RefPtr<Scale9Sprite> slices_;  // nine-slice mode only
    std::string name_;
    Direction direction_ = Direction::LEFT;
    float percent_ = 0;
    bool scale9_ = false;
    Rect capInsets_;
};

}  // namespace eng
