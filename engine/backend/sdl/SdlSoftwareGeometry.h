// How a batch goes out on SDL's software renderer, whose triangle rasteriser is slow and whose
// rectangle shortcut loses per-corner texture coordinates: turned rectangles become rotated copies,
// pictures stored turned in their sheet are kept as real triangles, the rest goes out as geometry.
// On an offscreen surface the Compositor takes most of it off SDL's hands (see below).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/gfx/PixelCompositing.h"
#include "engine/gfx/Renderer.h"

namespace eng {
class Texture2D;
}

namespace eng::sdlsw {

/// Draws `indexCount / 3` triangles of `vertices` (target pixels) with `texture` (may be null).
/// `opaque`: the batch was set to draw without blending. `scratch` is reused between calls.
/// Returns false when SDL reported an error.
bool drawBatch(SDL_Renderer* renderer, SDL_Texture* texture, bool opaque, const Vertex* vertices, int vertexCount,
               const int* indices, int indexCount, std::vector<Vertex>& scratch);

/// What the compositor asks of its renderer for one texture.
struct TextureSource {
    /// The texture uploaded to SDL, current (null when the upload failed; the renderer logs it).
    std::function<SDL_Texture*(Texture2D*)> sdl;
    /// The texture as premultiplied words, current at least in rows [first, first + count).
    std::function<const pixels::PremultipliedImage*(Texture2D*, int first, int count)> cpu;
};

/// Draws batches into the ARGB8888 surface of an SDL software renderer, doing on the CPU what SDL's
/// blitters do slowly:
/// - an upright quad in one colour that maps texels to pixels one to one is composed straight from
///   the texture's premultiplied copy (tinted and faded as the colour says), at the very pixels
///   SDL's rectangle copy would have used;
/// - any other quad (stretched, turned, flipped, solid) that is drawn again in the next frame with
///   the same shape, texture and colour is drawn once by SDL into a transparent scratch target,
///   read back, and from then on composed from that copy wherever it moves by whole pixels;
/// - the rest (first sightings, fans and strips) goes to SDL as drawBatch() sends it, and so does
///   all of a renderer's first frame (a one-shot screenshot costs what it did without compositing).
class Compositor {
public:
    /// `target` must be the renderer's own ARGB8888 surface.
    Compositor(SDL_Renderer* renderer, SDL_Surface* target, TextureSource source);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    /// Starts a frame: copies unused for a while are dropped, statistics restart.
    void beginFrame();
    /// The frame is to start as `argb` (a word of the target's format) everywhere. The clear waits
    /// for the first draw: when that is an opaque upright copy, only what it leaves uncovered is
    /// cleared (a full-screen background saves a pass over the frame).
    void clearLater(uint32_t argb);
    /// Ends a frame (a frame that drew nothing still gets its clear).
    void finishFrame() { settle(); }
    /// Restricts drawing to `clip` (target pixels), as SDL_RenderSetClipRect did on the renderer.
    void setClip(const pixels::PixelRect& clip) { clip_ = clip; }
    /// Draws one batch (see drawBatch above for the arguments). False when SDL reported an error.
    bool drawBatch(Texture2D* texture, bool opaque, const Vertex* vertices, int vertexCount, const int* indices,
                   int indexCount);
    /// Composes `image` (premultiplied words) with its top-left pixel at (x, y), cut to the clip: a
    /// still layer's picture. An opaque one drawn first clears only what it leaves uncovered.
    void composeImage(const pixels::PremultipliedImage& image, int x, int y);
    /// Does the pending clear now: something other than the compositor is about to read or write
    /// the target (a still layer being recorded in place).
    void settleClear() { settle(); }
    /// Drops the copies made from `texture`, which is going away.
    void forget(const Texture2D* texture);
    /// This frame so far.
    const pixels::CompositingStats& stats() const { return stats_; }

    /// Copies are dropped after this many frames unused, or oldest first above the byte budget.
    static constexpr uint64_t kKeepFrames = 120;
    static constexpr size_t kBudgetBytes = size_t(48) << 20;

private:
    struct Key {
        const Texture2D* texture;
        uint64_t revision;
        uint32_t opaque;
        uint32_t color[4];
        float xy[8];  // corners relative to the anchor
        float uv[8];
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Copy {
        pixels::PremultipliedImage image;
        int dx = 0, dy = 0;  // its top-left corner from the anchor
        uint64_t lastUsed = 0;
    };

    // True when the quad a, b, c, d went out on the CPU.
    bool composeQuad(Texture2D* texture, bool opaque, const Vertex& a, const Vertex& b, const Vertex& c,
                     const Vertex& d, bool& ok);
    bool composeDirect(Texture2D* texture, const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d);
    bool drawCopy(Copy& copy, Texture2D* texture, bool opaque, const Vertex* quad, int ax, int ay, int w, int h);
    bool keepDrawn(Copy& copy, int w, int h);
    // Draws a turned picture's quad (corners a, b, c, d) moved by (-ax, -ay) into `into` on the CPU;
    // false when it is not one (or its pixels are missing).
    bool composeTurned(Texture2D* texture, const Vertex* quad, const pixels::PixelTarget& into, int ax, int ay);
    bool sdlTriangles(Texture2D* texture, bool opaque, const Vertex* v, int vertexCount, const int* idx, int count);
    SDL_Texture* sdlTexture(Texture2D* texture, bool opaque);
    void trim();
    // Does the clear still pending, before anything else touches the target.
    void settle();
    // Does the pending clear only around `opaque`, which the first draw is about to cover.
    void clearAround(const pixels::PixelRect& opaque);
    pixels::PixelTarget target() const;

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    TextureSource source_;
    pixels::PixelRect clip_;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    std::vector<uint32_t> readBack_;
    std::vector<Vertex> shifted_;
    std::vector<Vertex> sdlScratch_;
    std::unordered_map<Key, Copy, KeyHash> copies_;
    std::unordered_set<Key, KeyHash> seenThisFrame_, seenLastFrame_;
    size_t bytes_ = 0;
    uint64_t frame_ = 0;
    bool pendingClear_ = false;
    uint32_t clearWord_ = 0;
    pixels::CompositingStats stats_;
};

}  // namespace eng::sdlsw
