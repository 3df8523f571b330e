// Batching, clip stack and design-to-pixel mapping shared by the back ends.
#include "engine/gfx/BatchRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {
Rect intersect(const Rect& a, const Rect& b) {
    // Every corner clamped into `b` (NaN too, by fmax/fmin): an empty result, from a rectangle far
    // outside, still lies on the screen, so back ends can take its corners as whole pixels.
    const float x0 = std::fmin(std::fmax(a.minX(), b.minX()), b.maxX());
    const float y0 = std::fmin(std::fmax(a.minY(), b.minY()), b.maxY());
    const float x1 = std::fmin(std::fmax(a.maxX(), x0), b.maxX()), y1 = std::fmin(std::fmax(a.maxY(), y0), b.maxY());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// With a pixel to spare all round: back ends round positions (SDL's software copies truncate them,
// its turned copies may reach a pixel past the exact corners), so boxes closer than that may share
// pixels after all.
bool overlap(const Rect& a, const Rect& b) {
    constexpr float m = 1.0f;
    return a.minX() - m < b.maxX() && b.minX() < a.maxX() + m && a.minY() - m < b.maxY() && b.minY() < a.maxY() + m;
}

// How far back a draw looks for its batch, and how many boxes it tests on the way: past either the
// answer is "overlaps", which only costs a draw call.
constexpr int kLookBackBatches = 16;
constexpr int kLookBackBoxes = 256;
}  // namespace

void BatchRenderer::beginBatchFrame(const Viewport& vp, Size design) {
    for (size_t i = 0; i < queued_; ++i) batches_[i].texture = nullptr;
    queued_ = 0;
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

int BatchRenderer::batchToJoin(Texture2D* texture, bool solid, const Rect& box) const {
    int boxes = 0;
    for (int k = int(queued_) - 1, looked = 0; k >= 0 && looked < kLookBackBatches; --k, ++looked) {
        const Batch& b = batches_[size_t(k)];
        if (b.solid == solid && b.texture.get() == texture) return k;
        if (!reordering_) return -1;
        if (!overlap(b.bounds, box)) continue;
        if (int(b.draws.size()) + boxes > kLookBackBoxes) return -1;
        boxes += int(b.draws.size());
        for (const Rect& r : b.draws)
            if (overlap(r, box)) return -1;
    }
    return -1;
}

void BatchRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                                  int indexCount) {
    if (vertexCount <= 0) return;
    if (!clips_.empty() && (clips_.back().size.width <= 0 || clips_.back().size.height <= 0))
        return;  // clipped away entirely
    const bool solid = texture == nullptr;
    const AffineTransform& m = toPixels_;
    transformed_.resize(size_t(vertexCount));
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        const float x = v.x, y = v.y;
        v.x = m.a * x + m.c * y + m.tx;
        v.y = m.b * x + m.d * y + m.ty;
        if (i == 0) x0 = x1 = v.x, y0 = y1 = v.y;
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        transformed_[size_t(i)] = v;
    }
    const Rect box{x0, y0, x1 - x0, y1 - y0};
    if (recordingBounds_) {
        const Rect drawn = intersect(box, currentClip());
        if (!recordedAny_) {
            recorded_ = drawn;
            recordedAny_ = true;
        } else {
            const float rx0 = std::min(recorded_.minX(), drawn.minX()), ry0 = std::min(recorded_.minY(), drawn.minY());
            recorded_ = {rx0, ry0, std::max(recorded_.maxX(), drawn.maxX()) - rx0,
                         std::max(recorded_.maxY(), drawn.maxY()) - ry0};
        }
    }

    int k = batchToJoin(texture, solid, box);
    if (k >= 0 && k != int(queued_) - 1) current_.reorderedDraws += 1;
    if (k < 0) {
        if (queued_ == batches_.size()) batches_.emplace_back();
        k = int(queued_++);
        Batch& fresh = batches_[size_t(k)];
        fresh.texture = texture;
        fresh.solid = solid;
        fresh.vertices.clear();
        fresh.indices.clear();
        fresh.draws.clear();
        fresh.bounds = box;
    }
    Batch& b = batches_[size_t(k)];
    const int base = int(b.vertices.size());
    b.vertices.insert(b.vertices.end(), transformed_.begin(), transformed_.end());
    if (indices) {
        for (int i = 0; i < indexCount; ++i) {
            ENG_ASSERT(indices[i] >= 0 && indices[i] < vertexCount, "drawTriangles: index outside the vertices given");
            b.indices.push_back(base + indices[i]);
        }
    } else {
        for (int i = 0; i < vertexCount; ++i) b.indices.push_back(base + i);
    }
    const float bx0 = std::min(b.bounds.minX(), x0), by0 = std::min(b.bounds.minY(), y0);
    b.bounds = {bx0, by0, std::max(b.bounds.maxX(), x1) - bx0, std::max(b.bounds.maxY(), y1) - by0};
    b.draws.push_back(box);
}

void BatchRenderer::flush() {
    for (size_t i = 0; i < queued_; ++i) {
        Batch& b = batches_[i];
        submit(b.texture.get(), b.vertices.data(), int(b.vertices.size()), b.indices.data(), int(b.indices.size()));
        current_.drawCalls += 1;
        current_.vertices += int(b.vertices.size());
        current_.triangles += int(b.indices.size()) / 3;
        b.texture = nullptr;
    }
    queued_ = 0;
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
