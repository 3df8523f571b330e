// Progress timer: shows part of a sprite's picture by a percentage, as a bar growing from a
// midpoint or as a clockwise sweep around it. Progress actions drive it through HasPercentage.
#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/HasPercentage.h"

namespace eng {

enum class ProgressType { Bar = 0, Radial = 1 };

class ProgressTimer : public Node, public HasPercentage {
public:
    /// Shows `sprite`'s frame (the sprite itself is retained, not added as a child). Null for null.
    static ProgressTimer* create(Sprite* sprite);
    bool init() override;
    bool init(Sprite* sprite);
    const char* typeName() const override { return "ProgressTimer"; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressType type) {
        markContentChanged();
        type_ = type;
    }
    ProgressType getType() const { return type_; }
    /// 0 to 100; clamped.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percent_; }
    /// Bar: the point the bar grows from, normalised (0, y) = from the left. Radial: the centre.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    /// Bar: how much each axis follows the percentage; (1, 0) grows in x only, y always full.
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return changeRate_; }
    /// Radial: sweep counter-clockwise instead.
    void setReverseDirection(bool on) {
        markContentChanged();
        reverse_ = on;
    }

    /// The shown part for the bar type, normalised to the content rectangle.
    Rect barRect() const;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;
    std::optional<std::string> debugFrame() const override;

    ProgressTimer();

private:
    void drawBar(Renderer& renderer, const AffineTransform& world, Color4B color);
    void drawRadial(Renderer& renderer, const AffineTransform& world, Color4B color);

    RefPtr<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace eng
