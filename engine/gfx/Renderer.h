// The drawing interface nodes talk to: textured or solid triangles in design coordinates, and clip
// rectangles. Back ends (SDL accelerated, SDL software/offscreen, counting-only) implement it.
#pragma once

#include <cstdint>

#include "engine/math/Geometry.h"

namespace eng {

class Texture2D;

/// One vertex: position in design units, colour (premultiplied by nothing; straight alpha), uv in [0, 1].
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

/// What a still layer's picture (Node::setStillLayer) depends on besides the renderer's own frame
/// geometry: the subtree's revision and what its parent hands down.
struct LayerStamp {
    uint64_t revision = 0;
    AffineTransform parentWorld;
    uint8_t parentOpacity = 255;
    Color3B parentColor = Color3B::white();
    bool operator==(const LayerStamp& o) const {
        const AffineTransform &a = parentWorld, &b = o.parentWorld;
        return revision == o.revision && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx &&
               a.ty == b.ty && parentOpacity == o.parentOpacity && parentColor == o.parentColor;
    }
};

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Queues triangles; calls with the same texture may be merged into one GPU draw, also across
    /// calls in between whose triangles they do not overlap. `texture` null draws solid colour.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    /// Restricts drawing to `designRect` intersected with the current clip, until popClip().
    virtual void pushClip(const Rect& designRect) = 0;
    virtual void popClip() = 0;

    // Still layers. `layer` identifies the node; the renderer keeps at most one picture for it.
    /// Draws the picture kept for `layer` when it was made with this stamp and is still valid (the
    /// same frame geometry, the render target not lost); false when the subtree must be drawn.
    virtual bool drawStillLayer(const void* layer, const LayerStamp& stamp) { return false; }
    /// Starts recording the subtree's draws into a picture for `layer`; endStillLayer() then
    /// shows it. False when this renderer keeps no pictures (or is recording one already): the
    /// caller draws the subtree directly.
    virtual bool beginStillLayer(const void* layer, const LayerStamp& stamp) { return false; }
    virtual void endStillLayer() {}
};

}  // namespace eng
