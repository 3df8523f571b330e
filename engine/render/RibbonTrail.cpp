// Ribbon trail: points laid along the node's path, drawn as a triangle strip that thins to
// transparent at its oldest end.
#include "engine/render/RibbonTrail.h"

#include <algorithm>
#include <vector>

#include "engine/assets/TextureCache.h"
#include "engine/render/QuadDrawing.h"

namespace eng {

RibbonTrail::RibbonTrail() = default;

RibbonTrail* RibbonTrail::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                 const std::string& textureFile) {
    Texture2D* texture = textureFile.empty() ? nullptr : TextureCache::getInstance().addImage(textureFile);
    return create(fadeSeconds, minSegment, strokeWidth, color, texture);
}

RibbonTrail* RibbonTrail::create(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                                 Texture2D* texture) {
    return makeAutoreleased<RibbonTrail>(fadeSeconds, minSegment, strokeWidth, color, texture);
}

bool RibbonTrail::init() { return Node::init(); }

bool RibbonTrail::init(float fadeSeconds, float minSegment, float strokeWidth, const Color3B& color,
                       Texture2D* texture) {
    if (!Node::init() || !(fadeSeconds > 0)) return false;
    fade_ = fadeSeconds;
    minSegment_ = std::max(0.0f, minSegment);
    stroke_ = strokeWidth;
    texture_ = texture;
    setColor(color);
    return true;
}

void RibbonTrail::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void RibbonTrail::update(float dt) {
    if (!points_.empty()) markContentChanged();  // the laid points fade as they age
    for (Point& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age >= fade_) points_.pop_front();
    const Vec2 here = getPosition();
    if (points_.empty() || points_.back().position.distance(here) >= minSegment_) points_.push_back({here, 0});
}

void RibbonTrail::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    const size_t n = points_.size();
    if (n < 2) return;
    // The points are in the parent's space: undo this node's own placement.
    const AffineTransform toWorld = world * getNodeToParentTransform().inverted();
    const Color4B base = vertexColor(state);
    const float half = stroke_ / 2;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(n * 2);
    idx.reserve((n - 1) * 6);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = points_[i == 0 ? 0 : i - 1].position;
        const Vec2 next = points_[i + 1 < n ? i + 1 : n - 1].position;
        Vec2 dir = (next - prev).normalized();
        if (dir == Vec2{}) dir = {1, 0};
        const Vec2 side{-dir.y * half, dir.x * half};
        const float life = std::clamp(1 - points_[i].age / fade_, 0.0f, 1.0f);
        const auto a = static_cast<uint8_t>(float(base.a) * life + 0.5f);
        const float along = float(i) / float(n - 1);
        const Vec2 l = toWorld.apply(points_[i].position + side), r = toWorld.apply(points_[i].position - side);
        v.push_back({l.x, l.y, base.r, base.g, base.b, a, along, 0});
        v.push_back({r.x, r.y, base.r, base.g, base.b, a, along, 1});
    }
    for (int i = 0; i + 1 < int(n); ++i) {
        const int k = i * 2;
        idx.insert(idx.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    }
    renderer.drawTriangles(texture_.get(), v.data(), int(v.size()), idx.data(), int(idx.size()));
}

}  // namespace eng
