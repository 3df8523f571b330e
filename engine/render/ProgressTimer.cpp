// Progress timer geometry: the bar is a sub-rectangle, the sweep a fan from the midpoint to the
// boundary of the picture.
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/QuadDrawing.h"

namespace eng {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

ProgressTimer::ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    return makeAutoreleased<ProgressTimer>(sprite);
}

bool ProgressTimer::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool ProgressTimer::init(Sprite* sprite) {
    if (!init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    markContentChanged();
    sprite_ = sprite;
    adoptPart(sprite);  // a new frame or tint of the sprite changes the bar
    if (sprite) setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percent) {
    const float clamped = std::clamp(percent, 0.0f, 100.0f);
    if (clamped != percent_) markContentChanged();
    percent_ = clamped;
}

void ProgressTimer::setMidpoint(Vec2 m) {
    markContentChanged();
    midpoint_ = {std::clamp(m.x, 0.0f, 1.0f), std::clamp(m.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(Vec2 r) {
    markContentChanged();
    changeRate_ = {std::clamp(r.x, 0.0f, 1.0f), std::clamp(r.y, 0.0f, 1.0f)};
}

Rect ProgressTimer::barRect() const {
    const float alpha = percent_ / 100.0f;
    // Axes that do not follow the percentage stay full.
    const Vec2 extent{1 - changeRate_.x + changeRate_.x * alpha, 1 - changeRate_.y + changeRate_.y * alpha};
    const Vec2 lo{midpoint_.x * (1 - extent.x), midpoint_.y * (1 - extent.y)};
    return {lo, {extent.x, extent.y}};
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {
    if (!sprite_ || !sprite_->getSpriteFrame() || percent_ <= 0) return;
    const Color4B color = vertexColor(state);
    if (type_ == ProgressType::Bar)
        drawBar(renderer, world, color);
    else
        drawRadial(renderer, world, color);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& world, Color4B color) {
    SpriteFrame* frame = sprite_->getSpriteFrame();
    const Size box = getContentSize();
    const Rect n = barRect();
    const Rect trimmed = frame->getTrimmedRect();
    const float x0 = std::max(n.minX() * box.width, trimmed.minX());
    const float x1 = std::min(n.maxX() * box.width, trimmed.maxX());
    const float y0 = std::max(n.minY() * box.height, trimmed.minY());
    const float y1 = std::min(n.maxY() * box.height, trimmed.maxY());
    if (x1 <= x0 || y1 <= y0) return;
    QuadUv uv = frame->uvFor({x0 - trimmed.minX(), y0 - trimmed.minY(), x1 - x0, y1 - y0});
    drawQuad(renderer, frame->getTexture(), world, {x0, y0, x1 - x0, y1 - y0}, uv, color);
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& world, Color4B color) {
    SpriteFrame* frame = sprite_->getSpriteFrame();
    const Rect r = frame->getTrimmedRect();
    const QuadUv uv = frame->uvFor({0, 0, r.size.width, r.size.height});
    const float sweep = kTwoPi * percent_ / 100.0f;
    const float side = reverse_ ? -1.0f : 1.0f;
    const Vec2 c{midpoint_.x, midpoint_.y};  // in the trimmed picture, normalised

    // Angle from straight up, growing in the sweep's direction.
    auto angleOf = [&](Vec2 p) {
        float a = std::atan2(side * (p.x - c.x) * r.size.width, (p.y - c.y) * r.size.height);
        return a < 0 ? a + kTwoPi : a;
    };
    // Where the ray at `a` leaves the unit square.
    auto boundary = [&](float a) {
        Vec2 d{side * std::sin(a) / std::max(r.size.width, 1e-6f), std::cos(a) / std::max(r.size.height, 1e-6f)};
        float t = 1e9f;
        if (d.x > 1e-9f) t = std::min(t, (1 - c.x) / d.x);
        if (d.x < -1e-9f) t = std::min(t, -c.x / d.x);
        if (d.y > 1e-9f) t = std::min(t, (1 - c.y) / d.y);
        if (d.y < -1e-9f) t = std::min(t, -c.y / d.y);
        return Vec2{std::clamp(c.x + d.x * t, 0.0f, 1.0f), std::clamp(c.y + d.y * t, 0.0f, 1.0f)};
    };

    std::vector<std::pair<float, Vec2>> rim;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
        float a = angleOf(corner);
        if (corner != c && a > 0 && a < sweep) rim.emplace_back(a, corner);
    }
    std::sort(rim.begin(), rim.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rim.insert(rim.begin(), {0.0f, boundary(0)});
    rim.emplace_back(sweep, boundary(std::min(sweep, kTwoPi)));

    std::vector<Vertex> v;
    std::vector<int> idx;
    auto vertex = [&](Vec2 n) {
        Vec2 p = world.apply({r.minX() + n.x * r.size.width, r.minY() + n.y * r.size.height});
        Vec2 t = lerpUv(uv, n.x, n.y);
        v.push_back({p.x, p.y, color.r, color.g, color.b, color.a, t.x, t.y});
    };
    vertex(c);
    for (const auto& [a, p] : rim) vertex(p);
    for (int i = 1; i + 1 < int(v.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
    if (!idx.empty()) renderer.drawTriangles(frame->getTexture(), v.data(), int(v.size()), idx.data(), int(idx.size()));
}

std::optional<std::string> ProgressTimer::debugFrame() const { return sprite_ ? sprite_->debugFrame() : std::nullopt; }

}  // namespace eng
