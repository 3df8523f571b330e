// The batching half of every renderer: merges triangles of one texture into one draw (also across
// draws in between that do not overlap them), keeps the clip stack, maps design coordinates to
// target pixels and counts what went out. Back ends implement submit() and applyClip().
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/math/Viewport.h"

namespace eng {

/// What one frame sent to the back end.
struct RenderStats {
    int drawCalls = 0;  // submit() calls
    int triangles = 0;
    int vertices = 0;
    int clipChanges = 0;
    int reorderedDraws = 0;       // draws that joined an earlier batch, past others that do not overlap them
    int stillLayersShown = 0;     // still layers drawn from their pictures (one draw call each)
    int stillLayersRendered = 0;  // still layers whose subtree was drawn into their picture this frame
};

class BatchRenderer : public Renderer {
public:
    ~BatchRenderer() override = default;

    /// Starts a frame: the design area lands on `viewport` (pixels, top-left origin) of the target.
    void beginBatchFrame(const Viewport& viewport, Size design);
    /// Sends what is queued and closes the frame; stats() then describes it.
    void endBatchFrame();

    void drawTriangles(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    void pushClip(const Rect& designRect) override;
    void popClip() override;
    /// Sends the queued triangles now.
    void flush();
    /// On (the default): a draw joins an earlier queued batch of its texture when none of the draws
    /// queued after that batch overlaps its bounding box, so the painter's order of everything that
    /// overlaps is kept. Off: only consecutive draws of one texture merge.
    void setBatchReordering(bool on) { reordering_ = on; }
    bool isBatchReordering() const { return reordering_; }

    /// Figures of the last finished frame.
    const RenderStats& stats() const { return last_; }
    /// Figures of the frame being drawn so far.
    const RenderStats& currentStats() const { return current_; }
    /// Design units to target pixels for the current frame.
    const AffineTransform& designToPixels() const { return toPixels_; }

protected:
    /// The innermost clip in target pixels (the design area when none is pushed).
    const Rect& clipRect() const { return currentClip(); }
    /// Applies the innermost clip again (after the back end switched its target).
    void reapplyClip() { applyClip(currentClip()); }
    /// From now on, every draw's box (cut to its clip) joins recordedBounds().
    void startRecordingBounds() {
        recordingBounds_ = true;
        recorded_ = {};
        recordedAny_ = false;
    }
    /// Stops recording; the box around what was drawn since the start, or empty.
    std::optional<Rect> stopRecordingBounds() {
        recordingBounds_ = false;
        return recordedAny_ ? std::optional<Rect>(recorded_) : std::nullopt;
    }
    /// Counts a still layer drawn from its picture (`rendered`: after drawing it anew).
    void countStillLayer(bool rendered) {
        current_.drawCalls += 1;
        current_.triangles += 2;
        current_.vertices += 4;
        (rendered ? current_.stillLayersRendered : current_.stillLayersShown) += 1;
    }

    /// Draws triangles whose positions are already in target pixels. `texture` may be null (solid).
    virtual void submit(Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount) = 0;
    /// Restricts drawing to `pixelRect` (x, y from the top-left, whole pixels), or lifts the clip.
    virtual void applyClip(const std::optional<Rect>& pixelRect) = 0;

private:
    // The innermost clip; the design area itself when none is pushed (borders stay clean).
    const Rect& currentClip() const { return clips_.empty() ? viewportRect_ : clips_.back(); }

    struct Batch {
        RefPtr<Texture2D> texture;
        bool solid = false;
        std::vector<Vertex> vertices;  // target pixels
        std::vector<int> indices;
        Rect bounds;              // around every draw in it
        std::vector<Rect> draws;  // each draw's box, for the overlap test
    };
    // Index of the queued batch `box` may join, or -1 for a new one at the end.
    int batchToJoin(Texture2D* texture, bool solid, const Rect& box) const;

    std::vector<Batch> batches_;  // the first `queued_` are in use; the rest keep their capacity
    size_t queued_ = 0;
    std::vector<Vertex> transformed_;
    bool reordering_ = true;
    std::vector<Rect> clips_;  // pixel rectangles, already intersected
    AffineTransform toPixels_;
    Rect viewportRect_;
    RenderStats current_;
    RenderStats last_;
    bool recordingBounds_ = false;
    bool recordedAny_ = false;
    Rect recorded_;
};

}  // namespace eng
