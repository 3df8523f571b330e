// Ribbon trail: a textured strip that follows the node's own position frame by frame and fades
// out behind it (touch trails).
#pragma once

#include <deque>
#include <string>

#include "engine/gfx/Texture2D.h"
#include "engine/scene/Node.h"

namespace eng {

class RibbonTrail : public Node {
public:
    /// `fadeSeconds`: how long a point of the trail lives; `minSegment`: the distance the node moves
    /// before a new point is laid (design units); `strokeWidth`: the ribbon's width; `color`: its
    /// tint; `textureFile`: bare name or path (a missing picture is logged and the ribbon is drawn
    /// flat in the colour). Null when fadeSeconds is not positive.
    static RibbonTrail* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                               const std::string& textureFile);
    static RibbonTrail* create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                               Texture2D* texture);
    bool init() override;
    bool init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color, Texture2D* texture);
    const char* typeName() const override { return "RibbonTrail"; }

    /// Drops every point (the next update starts a fresh trail at the current position).
    void reset() { points_.clear(); }
    size_t pointCount() const { return points_.size(); }
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) {
        markContentChanged();
        texture_ = texture;
    }
    float getStrokeWidth() const { return stroke_; }
    void setStrokeWidth(float width) {
        markContentChanged();
        stroke_ = width;
    }

    void onEnter() override;
    /// Ages the points, drops the faded ones, lays a new one where the node is now.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) override;

    RibbonTrail();

private:
    struct Point {
        Vec2 position;  // in the parent's space, so the laid trail stays where it was laid
        float age;
    };
    std::deque<Point> points_;
    RefPtr<Texture2D> texture_;
    float fade_ = 1;
    float minSegment_ = 1;
    float stroke_ = 1;
};

}  // namespace eng
