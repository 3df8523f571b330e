// Batching, clip stack and design-to-pixel mapping shared by the back ends.
#include "engine/render/BatchRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
}  // namespace

void BatchRenderer::beginBatchFrame(const Viewport& vp, Size design) {
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    batchSolid_ = false;
    current_ = {};
    if (!clips_.empty()) {
        ENG_LOGW("render", "%zu clip rectangles were left pushed by the last frame; dropping them", clips_.size());
        clips_.clear();
    }
    // y up in design units, y down in pixels.
    toPixels_ = {vp.scale, 0, 0, -vp.scale, vp.x, vp.y + design.height * vp.scale};
    const float x0 = std::round(vp.x), y0 = std::round(vp.y);
    viewportRect_ = {x0, y0, std::round(vp.x + vp.width) - x0, std::round(vp.y + vp.height) - y0};
    applyClip(viewportRect_);
}

void BatchRenderer::endBatchFrame() {
    flush();
    if (!clips_.empty()) {
        ENG_LOGW("render", "a node pushed a clip without popping it; lifting %zu clips", clips_.size());
        clips_.clear();
        applyClip(viewportRect_);
    }
    last_ = current_;
}

void BatchRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    if (vertexCount <= 0) return;
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0))
        return;  // clipped away entirely
    const bool solid = texture == nullptr;
    if (!vertices_.empty() && (solid != batchSolid_ || texture != batchTexture_.get())) flush();
    if (vertices_.empty()) {
        batchTexture_ = texture;
        batchSolid_ = solid;
    }
    const int base = int(vertices_.size());
    const AffineTransform& m = toPixels_;
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        const float x = v.x, y = v.y;
        v.x = m.a * x + m.c * y + m.tx;
        v.y = m.b * x + m.d * y + m.ty;
        vertices_.push_back(v);
    }
    if (indices) {
        for (int i = 0; i < indexCount; ++i) {
            ENG_ASSERT(indices[i] >= 0 && indices[i] < vertexCount, "drawTriangles: index outside the vertices given");
            indices_.push_back(base + indices[i]);
        }
    } else {
        for (int i = 0; i < vertexCount; ++i) indices_.push_back(base + i);
    }
}

void BatchRenderer::flush() {
    if (vertices_.empty()) return;
    submit(batchTexture_.get(), vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
    current_.drawCalls += 1;
    current_.vertices += int(vertices_.size());
    current_.triangles += int(indices_.size()) / 3;
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

void BatchRenderer::pushClip(const Rect& designRect) {
    Rect px = toPixels_.applyToRect(designRect);
    // Whole pixels, never outside the design area (the letterbox borders stay clean).
    float x0 = std::round(px.minX()), y0 = std::round(px.minY());
    float x1 = std::round(px.maxX()), y1 = std::round(px.maxY());
    Rect snapped{x0, y0, x1 - x0, y1 - y0};
    const Rect next = intersect(snapped, currentClip());
    flush();
    clips_.push_back(next);
    applyClip(next);
    current_.clipChanges += 1;
}

void BatchRenderer::popClip() {
    ENG_ASSERT(!clips_.empty(), "popClip without pushClip: pair them in the same visit");
    flush();
    clips_.pop_back();
    applyClip(currentClip());
    current_.clipChanges += 1;
}

}  // namespace eng
