// Pictures composed on the CPU: 32-bit words 0xAARRGGBB with premultiplied colour, copied or blended
// "source over" into a target of the same layout. The offscreen renderer uses it for what SDL's
// software blitters do slowly (blended copies); it needs no back end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/gfx/Image.h"
#include "engine/math/Geometry.h"

namespace eng::pixels {

/// A rectangle of whole pixels, origin top-left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};
/// The part both rectangles cover (empty when they do not meet).
PixelRect intersect(const PixelRect& a, const PixelRect& b);

/// Allocates without zeroing: a picture's words are written before they are read, and a large
/// sheet converted in bands should not have all its pages touched at once. Blocks start on a cache
/// line (64 bytes), so rows of pictures as wide as the frame start where the frame's rows do.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    static constexpr std::align_val_t kAlign{64};
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlign)); }
    void deallocate(T* p, size_t) noexcept { ::operator delete(p, kAlign); }
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// A picture ready for composing: premultiplied 0xAARRGGBB words, top row first.
struct PremultipliedImage {
    int width = 0, height = 0;
    std::vector<uint32_t, UninitialisedAllocator<uint32_t>> words;
    bool opaque = false;  // every pixel has alpha 255: composing is a plain copy

    const uint32_t* row(int y) const { return words.data() + size_t(y) * size_t(width); }
    uint32_t* row(int y) { return words.data() + size_t(y) * size_t(width); }
};

/// Converts the part `rect` of an RGBA picture into `out` at the same place; `out` is sized to the
/// picture first when it differs (the rest of it is then undefined until converted). `opaque` is
/// recomputed over the whole picture only for a full conversion; a partial one can only clear it.
void premultiply(const Image& rgba, const PixelRect& rect, PremultipliedImage& out);

/// One straight-alpha colour as a premultiplied word.
uint32_t premultiplied(Color4B c);

/// Where composing writes: 0xAARRGGBB words, `pitch` words from one row to the next.
struct PixelTarget {
    uint32_t* words = nullptr;
    int width = 0, height = 0, pitch = 0;
};

/// Composes `size` of `src` (premultiplied words, `srcPitch` words a row, starting at its top-left
/// pixel) with that pixel landing on (x, y) of the target, cut to `clip`. Transparent source pixels
/// leave the target alone, opaque ones replace it; `opaque` says all of them are (rows are copied).
void compose(const PixelTarget& target, const PixelRect& clip, int x, int y, const uint32_t* src, int srcPitch,
             int width, int height, bool opaque);

/// compose() with every source word first multiplied by `tint` (straight alpha: each colour channel
/// by its own value, all four by its alpha), the way a vertex colour modulates a texture.
void composeTinted(const PixelTarget& target, const PixelRect& clip, int x, int y, const uint32_t* src, int srcPitch,
                   int width, int height, Color4B tint);

/// A parallelogram of a picture drawn turned, scaled or mirrored: corners at (x, y), (x1, y1),
/// (x2, y2) and (x3, y3) across from (x, y) (target pixels, y down); edge1 runs from (x, y) to
/// (x1, y1), edge2 to (x2, y2). The texel point at (x, y) is (u, v); moving along edge1 adds
/// (du1, dv1), along edge2 (du2, dv2) (all in texels). Sampling is nearest and never leaves
/// `texels`. The corners are taken as given, not rebuilt from edges, so quads that share corners
/// share their edges exactly.
struct AffineQuad {
    float x = 0, y = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    float u = 0, v = 0, du1 = 0, dv1 = 0, du2 = 0, dv2 = 0;
    PixelRect texels;
};

/// Draws `quad` of `src` source-over into the target, cut to `clip`, each texel multiplied by
/// `tint` as composeTinted does. A pixel is drawn when its centre lies inside the parallelogram,
/// the edges at edge parameter 0 included and those at 1 left out, so quads sharing an edge never
/// both draw a pixel of it. Returns false (nothing drawn) for a degenerate quad.
bool composeAffine(const PixelTarget& target, const PixelRect& clip, const AffineQuad& quad,
                   const PremultipliedImage& src, Color4B tint);

/// Copies `count` words from `src` to `dst` (which do not overlap) at the same speed whatever their
/// addresses. memcpy runs several times slower when the destination sits a little past the source
/// modulo 4096 (the processor takes each load for one that depends on the store just made: 4K
/// aliasing), which a frame's rows and a picture's rows can do on every row.
void copyWords(uint32_t* dst, const uint32_t* src, size_t count);

/// Sets every word of `rect` (cut to the target) to `word`, no blending (clearing a frame).
void set(const PixelTarget& target, const PixelRect& rect, uint32_t word);
/// Blends one premultiplied colour over `rect` of the target, cut to `clip`.
void fill(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, uint32_t color);

/// What a compositing renderer did in one frame.
struct CompositingStats {
    int directQuads = 0;   // upright one-to-one copies composed straight from the picture
    int turnedQuads = 0;   // turned, scaled or flipped quads drawn by the compositor's own rasteriser
    int cachedQuads = 0;   // quads composed from a copy drawn in an earlier frame (or earlier this frame)
    int builtQuads = 0;    // copies drawn this frame for quads seen twice
    int sdlTriangles = 0;  // triangles left to the renderer's own rasteriser
    int cacheEntries = 0;  // copies kept, and their size
    size_t cacheBytes = 0;
};

}  // namespace eng::pixels
