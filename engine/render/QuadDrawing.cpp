// Quad helpers for the drawable nodes.
#include "engine/render/QuadDrawing.h"

namespace eng {

void drawQuad(Renderer& renderer, Texture2D* texture, const AffineTransform& world, const Rect& local, const QuadUv& uv,
              Color4B color) {
    drawQuadEdges(renderer, texture, world, local.minX(), local.minY(), local.maxX(), local.maxY(), uv, color);
}

void drawQuadEdges(Renderer& renderer, Texture2D* texture, const AffineTransform& world, float x0, float y0, float x1,
                   float y1, const QuadUv& uv, Color4B color) {
    if (x0 == x1 || y0 == y1 || color.a == 0) return;
    const Vec2 p[4] = {world.apply({x0, y0}), world.apply({x1, y0}), world.apply({x0, y1}), world.apply({x1, y1})};
    const Vec2 t[4] = {uv.bl, uv.br, uv.tl, uv.tr};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {p[i].x, p[i].y, color.r, color.g, color.b, color.a, t[i].x, t[i].y};
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    renderer.drawTriangles(texture, v, 4, kIndices, 6);
}

void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& local, Color4B color) {
    drawQuad(renderer, nullptr, world, local, QuadUv{}, color);
}

Color4B vertexColor(const DrawState& state, Color4B extra) {
    auto mul = [](unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); };
    return {mul(state.color.r, extra.r), mul(state.color.g, extra.g), mul(state.color.b, extra.b),
            mul(state.opacity, extra.a)};
}

Vec2 lerpUv(const QuadUv& uv, float s, float t) {
    Vec2 bottom = uv.bl + (uv.br - uv.bl) * s;
    Vec2 top = uv.tl + (uv.tr - uv.tl) * s;
    return bottom + (top - bottom) * t;
}

}  // namespace eng
