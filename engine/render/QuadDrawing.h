// Small helpers the drawable nodes share: a textured or solid quad under a transform, and the
// vertex colour of a node's cascaded look.
#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

/// Appends one quad (two triangles) covering `local` (node space) with per-corner uvs.
void drawQuad(Renderer& renderer, Texture2D* texture, const AffineTransform& world, const Rect& local, const QuadUv& uv,
              Color4B color);
/// The same from its edges (x0 left, x1 right, y0 bottom, y1 top): quads built from the same edge
/// values get bit-identical shared corners, so they meet without a gap or an overlap.
void drawQuadEdges(Renderer& renderer, Texture2D* texture, const AffineTransform& world, float x0, float y0, float x1,
                   float y1, const QuadUv& uv, Color4B color);
/// A solid rectangle in node space.
void drawSolidRect(Renderer& renderer, const AffineTransform& world, const Rect& local, Color4B color);
/// The node's cascaded tint and opacity multiplied with `extra` (a text or layer colour).
Color4B vertexColor(const DrawState& state, Color4B extra = {255, 255, 255, 255});
/// Texture coordinates interpolated inside a quad: (s, t) in [0, 1] from its bottom-left corner.
Vec2 lerpUv(const QuadUv& uv, float s, float t);

}  // namespace eng
