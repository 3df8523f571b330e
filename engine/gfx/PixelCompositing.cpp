// Source-over on premultiplied words: d = s + d * (255 - sa) / 255 on each of the four bytes, four
// pixels at a time with SSE2 where the compiler targets it (every x86-64), one at a time elsewhere.
// Both paths give the same bytes. A see-through source word must be 0 (premultiplied), so runs of
// them can be skipped.
#include "engine/gfx/PixelCompositing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ENG_PIXELS_AVX2 1
#endif

namespace eng::pixels {
namespace {

// x / 255 rounded, exact for x <= 255 * 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t over(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 255) return s;
    const uint32_t k = 255 - a;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t v = ((s >> shift) & 255) + div255(((d >> shift) & 255) * k);
        out |= std::min(v, 255u) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// Four target pixels times (255 - alpha) / 255, alpha taken per pixel from `s`.
inline __m128i scaleByInverseAlpha(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128);
    __m128i k = _mm_srli_epi32(_mm_xor_si128(s, _mm_set1_epi32(-1)), 24);  // 255 - a, one per pixel
    k = _mm_or_si128(k, _mm_slli_epi32(k, 16));                            // in both halves of it
    const __m128i kLo = _mm_shuffle_epi32(k, _MM_SHUFFLE(1, 1, 0, 0)),
                  kHi = _mm_shuffle_epi32(k, _MM_SHUFFLE(3, 3, 2, 2));
    __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), kLo), bias);
    __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), kHi), bias);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    return _mm_packus_epi16(lo, hi);
}
#endif

#if ENG_PIXELS_AVX2
// Eight source-over results: s + d * (255 - sa) / 255.
__attribute__((target("avx2"))) inline __m256i over8(__m256i sv, __m256i dv) {
    const __m256i zero = _mm256_setzero_si256(), bias = _mm256_set1_epi16(128), ones = _mm256_set1_epi32(-1);
    __m256i k = _mm256_srli_epi32(_mm256_xor_si256(sv, ones), 24);
    k = _mm256_or_si256(k, _mm256_slli_epi32(k, 16));
    const __m256i kLo = _mm256_shuffle_epi32(k, _MM_SHUFFLE(1, 1, 0, 0));
    const __m256i kHi = _mm256_shuffle_epi32(k, _MM_SHUFFLE(3, 3, 2, 2));
    __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), kLo), bias);
    __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), kHi), bias);
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
    return _mm256_adds_epu8(sv, _mm256_packus_epi16(lo, hi));
}

// The SSE2 arithmetic on eight pixels; picked at run time on processors that have AVX2.
__attribute__((target("avx2"))) int composeRowAvx2(uint32_t* d, const uint32_t* s, int w) {
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u)), zero = _mm256_setzero_si256();
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        const __m256i a = _mm256_and_si256(sv, alpha);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), sv);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), over8(sv, dv));
    }
    return x;
}

// Asked before main() runs, possibly ahead of the runtime's own set-up of the answer: ask it first.
const bool g_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

void composeRow(uint32_t* d, const uint32_t* s, int w) {
    int x = 0;
#if ENG_PIXELS_AVX2
    if (g_avx2) x = composeRowAvx2(d, s, w);
#endif
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u)), zero = _mm_setzero_si128();
    for (; x + 4 <= w; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i a = _mm_and_si128(sv, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), sv);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(sv, scaleByInverseAlpha(dv, sv)));
    }
#endif
    for (; x < w; ++x) d[x] = over(s[x], d[x]);
}

// `s` times the per-byte factors in `factors` (0..255 each, same byte order as the words).
void modulateRow(uint32_t* out, const uint32_t* s, int w, uint32_t factors) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128);
    const __m128i m = _mm_unpacklo_epi8(_mm_set1_epi32(int(factors)), zero);  // two pixels' worth
    for (; x + 4 <= w; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), m), bias);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), m), bias);
        lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < w; ++x) {
        uint32_t v = 0;
        for (int shift = 0; shift < 32; shift += 8)
            v |= div255(((s[x] >> shift) & 255) * ((factors >> shift) & 255)) << shift;
        out[x] = v;
    }
}

void fillRow(uint32_t* d, uint32_t color, int w) {
    const uint32_t a = color >> 24;
    if (a == 255) {
        std::fill(d, d + w, color);
        return;
    }
    if (a == 0) return;
    int x = 0;
#if defined(__SSE2__)
    const __m128i sv = _mm_set1_epi32(int(color));
    for (; x + 4 <= w; x += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_adds_epu8(sv, scaleByInverseAlpha(dv, sv)));
    }
#endif
    for (; x < w; ++x) d[x] = over(color, d[x]);
}

#if ENG_PIXELS_AVX2
// Four vectors loaded before any is stored, so each load runs ahead of the stores near it.
__attribute__((target("avx2"))) void copyForwardAvx2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
    for (; i + 128 <= n; i += 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 64));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 96));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), a);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 32), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 64), c);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 96), e);
    }
    for (; i + 32 <= n; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    if (i < n)  // the last 32 bytes again, overlapping what is done (n >= 32 here)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
}

__attribute__((target("avx2"))) void copyBackwardAvx2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = n;
    // The last 32 bytes first, then down from where the destination is aligned (n >= 32 here).
    if (const size_t part = reinterpret_cast<uintptr_t>(d + n) & 31) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
        i = n - part;
    }
    for (; i >= 128; i -= 128) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 32));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 64));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 96));
        const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 128));
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i - 32), a);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i - 64), b);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i - 96), c);
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i - 128), e);
    }
    for (; i >= 32; i -= 32)
        _mm256_store_si256(reinterpret_cast<__m256i*>(d + i - 32),
                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i - 32)));
    if (i > 0)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}
#endif

#if defined(__SSE2__)
void copyForwardSse2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 32));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 48));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 32), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 48), e);
    }
    for (; i + 16 <= n; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    if (i < n)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
}

void copyBackwardSse2(uint8_t* d, const uint8_t* s, size_t n) {
    size_t i = n;
    for (; i >= 64; i -= 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 16));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 32));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 48));
        const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 64));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 16), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 32), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 48), c);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 64), e);
    }
    for (; i >= 16; i -= 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i - 16)));
    if (i > 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
}
#endif

}  // namespace

void copyWords(uint32_t* dst, const uint32_t* src, size_t count) {
    auto* d = reinterpret_cast<uint8_t*>(dst);
    const auto* s = reinterpret_cast<const uint8_t*>(src);
    const size_t n = count * 4;
    // A load aliases a store still in flight when their addresses agree modulo 4096. Going forward,
    // the loads run ahead of the stores by (src - dst) mod 4096 bytes; going backward, by
    // (dst - src) mod 4096. Either direction is fast while that lead is half a page or more.
    const size_t lead = size_t(reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s)) & 4095;
    const bool backward = lead != 0 && lead < 2048;
#if ENG_PIXELS_AVX2
    if (g_avx2 && n >= 32) return backward ? copyBackwardAvx2(d, s, n) : copyForwardAvx2(d, s, n);
#endif
#if defined(__SSE2__)
    if (n >= 16) return backward ? copyBackwardSse2(d, s, n) : copyForwardSse2(d, s, n);
#endif
    (void)backward;
    std::memcpy(d, s, n);
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

uint32_t premultiplied(Color4B c) {
    const uint32_t a = c.a;
    return a << 24 | div255(c.r * a) << 16 | div255(c.g * a) << 8 | div255(c.b * a);
}

void premultiply(const Image& rgba, const PixelRect& rect, PremultipliedImage& out) {
    bool whole = false;
    if (out.width != rgba.width || out.height != rgba.height) {
        out.width = rgba.width;
        out.height = rgba.height;
        out.words.resize(size_t(rgba.width) * size_t(rgba.height));
        whole = true;
    }
    const PixelRect r = intersect(rect, {0, 0, rgba.width, rgba.height});
    whole = whole || r == PixelRect{0, 0, rgba.width, rgba.height};
    bool opaque = true;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint8_t* p = rgba.pixel(r.x, y);
        uint32_t* o = out.row(y) + r.x;
        for (int x = 0; x < r.w; ++x, p += 4) {
            o[x] = premultiplied({p[0], p[1], p[2], p[3]});
            opaque = opaque && p[3] == 255;
        }
    }
    out.opaque = whole ? opaque : out.opaque && opaque;
}

void compose(const PixelTarget& target, const PixelRect& clip, int x, int y, const uint32_t* src, int srcPitch,
             int width, int height, bool opaque) {
    const PixelRect bounds = intersect(intersect(clip, {0, 0, target.width, target.height}), {x, y, width, height});
    if (bounds.empty()) return;
    for (int row = 0; row < bounds.h; ++row) {
        const int ty = bounds.y + row;
        uint32_t* d = target.words + size_t(ty) * size_t(target.pitch) + size_t(bounds.x);
        const uint32_t* s = src + size_t(ty - y) * size_t(srcPitch) + size_t(bounds.x - x);
        if (opaque)
            copyWords(d, s, size_t(bounds.w));
        else
            composeRow(d, s, bounds.w);
    }
}

void composeTinted(const PixelTarget& target, const PixelRect& clip, int x, int y, const uint32_t* src, int srcPitch,
                   int width, int height, Color4B tint) {
    if (tint == Color4B{255, 255, 255, 255}) return compose(target, clip, x, y, src, srcPitch, width, height, false);
    // Premultiplied source times the tint: colour channels by c * alpha / 255, alpha by alpha.
    const uint32_t a = tint.a;
    const uint32_t factors = a << 24 | div255(tint.r * a) << 16 | div255(tint.g * a) << 8 | div255(tint.b * a);
    const PixelRect bounds = intersect(intersect(clip, {0, 0, target.width, target.height}), {x, y, width, height});
    constexpr int kChunk = 256;
    uint32_t tinted[kChunk];
    for (int row = 0; row < bounds.h; ++row) {
        const int ty = bounds.y + row;
        uint32_t* d = target.words + size_t(ty) * size_t(target.pitch) + size_t(bounds.x);
        const uint32_t* s = src + size_t(ty - y) * size_t(srcPitch) + size_t(bounds.x - x);
        for (int done = 0; done < bounds.w; done += kChunk) {
            const int n = std::min(kChunk, bounds.w - done);
            modulateRow(tinted, s + done, n, factors);
            composeRow(d + done, tinted, n);
        }
    }
}

namespace {

// Nearest texels along a row: u and v in 16.16 fixed point, stepped per pixel and held inside the
// texel rectangle (a pixel on an edge may round a hair outside it). Pictures are at most 8192 a
// side, so every value fits 32 bits.
struct Sampler {
    const uint32_t* words;
    int32_t pitch, u, v, du, dv, uMin, uMax, vMin, vMax;

    // Samples n texels straight over the target row `d`.
    void composeOnto(uint32_t* d, int n) {
        int i = 0;
#if ENG_PIXELS_AVX2
        if (g_avx2) i = rowAvx2(d, n, true);
#endif
        for (; i < n; ++i, u += du, v += dv) {
            const int32_t cu = std::clamp(u, uMin, uMax), cv = std::clamp(v, vMin, vMax);
            d[i] = over(words[size_t(cv >> 16) * size_t(pitch) + size_t(cu >> 16)], d[i]);
        }
    }
    void row(uint32_t* out, int n) {
        int i = 0;
#if ENG_PIXELS_AVX2
        if (g_avx2) i = rowAvx2(out, n, false);
#endif
        for (; i < n; ++i, u += du, v += dv) {
            const int32_t cu = std::clamp(u, uMin, uMax), cv = std::clamp(v, vMin, vMax);
            out[i] = words[size_t(cv >> 16) * size_t(pitch) + size_t(cu >> 16)];
        }
    }
#if ENG_PIXELS_AVX2
    // Eight texels at a time, stored to `out` or (`over`) composed onto it.
    __attribute__((target("avx2"))) int rowAvx2(uint32_t* out, int n, bool blend) {
        const __m256i alpha = _mm256_set1_epi32(int(0xff000000u)), zero = _mm256_setzero_si256();
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        __m256i uu = _mm256_add_epi32(_mm256_set1_epi32(u), _mm256_mullo_epi32(lane, _mm256_set1_epi32(du)));
        __m256i vv = _mm256_add_epi32(_mm256_set1_epi32(v), _mm256_mullo_epi32(lane, _mm256_set1_epi32(dv)));
        const __m256i du8 = _mm256_set1_epi32(du * 8), dv8 = _mm256_set1_epi32(dv * 8);
        const __m256i lo_u = _mm256_set1_epi32(uMin), hi_u = _mm256_set1_epi32(uMax);
        const __m256i lo_v = _mm256_set1_epi32(vMin), hi_v = _mm256_set1_epi32(vMax);
        const __m256i p = _mm256_set1_epi32(pitch);
        // The last group may be short: its extra lanes still read inside the texel rectangle (the
        // clamp), and only the lanes of the row are stored.
        for (int i = 0; i < n; i += 8) {
            const __m256i cu = _mm256_min_epi32(_mm256_max_epi32(uu, lo_u), hi_u);
            const __m256i cv = _mm256_min_epi32(_mm256_max_epi32(vv, lo_v), hi_v);
            const __m256i index =
                _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(cv, 16), p), _mm256_srai_epi32(cu, 16));
            const __m256i sv = _mm256_i32gather_epi32(reinterpret_cast<const int*>(words), index, 4);
            uu = _mm256_add_epi32(uu, du8);
            vv = _mm256_add_epi32(vv, dv8);
            auto* o = reinterpret_cast<__m256i*>(out + i);
            const __m256i a = _mm256_and_si256(sv, alpha);
            const bool opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alpha)) == -1;
            if (i + 8 > n) {
                const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
                auto* m = reinterpret_cast<int*>(out + i);
                _mm256_maskstore_epi32(m, keep, blend && !opaque ? over8(sv, _mm256_maskload_epi32(m, keep)) : sv);
                break;
            }
            if (!blend || opaque) {
                _mm256_storeu_si256(o, sv);
                continue;
            }
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
            _mm256_storeu_si256(o, over8(sv, _mm256_loadu_si256(o)));
        }
        u += du * n, v += dv * n;
        return n;
    }
#endif
};

inline double ceiling(double x) {
    const double t = double(int64_t(x));
    return t < x ? t + 1 : t;
}
inline int32_t fixed16(double x) {
    x *= 65536;
    return int32_t(x >= 0 ? x + 0.5 : x - 0.5);
}

// A pair of opposite edges of the parallelogram, each the line between its own two corners.
// narrow() cuts the row at height yc (a pixel row's centre) to the pixels whose centres lie between
// them, [first, last). Ties go by the screen: a centre on a left or top edge is in, on a right or
// bottom edge out. An edge's crossing is worked out from its two corners alone, in the same order
// for both quads that share it (an upright edge's x is its corners' x, bit for bit), so two quads
// sharing an edge agree on every pixel of it: one of them draws it, never both, never neither.
struct Slab {
    struct Edge {
        double px, py, slope;  // through (px, py), x moving `slope` per row
        double at(double yc) const { return px + (yc - py) * slope; }
    };
    Edge near, far;
    bool flat;  // the edges are rows: the slab is a band of rows
    double top, bottom;

    // Edges (p -> q) and (r -> s); `dx, dy` is the shared direction, used only when one of them is
    // flat and the other is not (a quad that is not quite a parallelogram).
    Slab(double px, double py, double qx, double qy, double rx, double ry, double sx, double sy, double dx, double dy)
        : flat(py == qy && ry == sy), top(std::min(py, ry)), bottom(std::max(py, ry)) {
        const double common = dy == 0 ? 0 : dx / dy;
        near = {px, py, qy != py ? (qx - px) / (qy - py) : common};
        far = {rx, ry, sy != ry ? (sx - rx) / (sy - ry) : common};
    }

    void narrow(double yc, double& first, double& last) const {
        if (flat) {
            if (!(yc >= top && yc < bottom)) first = 1, last = 0;
            return;
        }
        const double a = near.at(yc), b = far.at(yc);
        first = std::max(first, ceiling(std::min(a, b) - 0.5));
        last = std::min(last, ceiling(std::max(a, b) - 0.5));
    }
};

}  // namespace

bool composeAffine(const PixelTarget& target, const PixelRect& clip, const AffineQuad& q, const PremultipliedImage& src,
                   Color4B tint) {
    // Differences of floats are exact in double.
    const double e1x = double(q.x1) - q.x, e1y = double(q.y1) - q.y, e2x = double(q.x2) - q.x, e2y = double(q.y2) - q.y;
    const double det = e1x * e2y - e1y * e2x;
    const PixelRect texels = intersect(q.texels, {0, 0, src.width, src.height});
    if (std::fabs(det) < 1e-6 || texels.empty()) return false;
    // The edge parameters s (along edge1) and t (along edge2) of a point, and their steps.
    const double sdx = e2y / det, sdy = -e2x / det, tdx = -e1y / det, tdy = e1x / det;
    const double s0 = -(q.x * sdx + q.y * sdy), t0 = -(q.x * tdx + q.y * tdy);
    // Texels as 16.16 fixed point along a row.
    const double udx = sdx * q.du1 + tdx * q.du2, vdx = sdx * q.dv1 + tdx * q.dv2;
    // Steps cut toward zero and each row's start a hair short, as SDL's nearest stretch has them: a
    // pixel centre exactly on a texel boundary (a scale of 1.7 has one every 17 pixels) takes the
    // texel before it, as SDL's does.
    const auto uStep = int32_t(udx * 65536), vStep = int32_t(vdx * 65536);
    // s runs from the edge through the origin along edge2 to the one through origin + edge1; t from
    // the edge along edge1 to the one through origin + edge2.
    const Slab sSlab(q.x, q.y, q.x2, q.y2, q.x1, q.y1, q.x3, q.y3, e2x, e2y);
    const Slab tSlab(q.x, q.y, q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, e1x, e1y);
    const int32_t uMin = texels.x << 16, uMax = ((texels.x + texels.w) << 16) - 1;
    const int32_t vMin = texels.y << 16, vMax = ((texels.y + texels.h) << 16) - 1;

    const float xs[4] = {q.x, q.x1, q.x2, q.x3};
    const float ys[4] = {q.y, q.y1, q.y2, q.y3};
    const float minX = std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]));
    const float maxX = std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]));
    const float minY = std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]));
    const float maxY = std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]));
    const PixelRect box{int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX) - std::floor(minX)) + 1,
                        int(std::ceil(maxY) - std::floor(minY)) + 1};
    const PixelRect bounds = intersect(intersect(clip, {0, 0, target.width, target.height}), box);
    if (bounds.empty()) return true;

    const bool tinted = tint != Color4B{255, 255, 255, 255};
    const uint32_t a = tint.a;
    const uint32_t factors = a << 24 | div255(tint.r * a) << 16 | div255(tint.g * a) << 8 | div255(tint.b * a);
    constexpr int kChunk = 256;
    uint32_t sampled[kChunk];
    // Rows' spans and starting texels worked out a batch at a time ahead of their sampling, so
    // the scalar arithmetic of one row does not wait on the previous row's samples.
    struct Span {
        int y, x0, x1;
        int32_t u, v;
    };
    constexpr int kBatch = 32;
    Span spans[kBatch];
    for (int yBatch = bounds.y; yBatch < bounds.y + bounds.h; yBatch += kBatch) {
        int count = 0;
        const int yEnd = std::min(yBatch + kBatch, bounds.y + bounds.h);
        for (int y = yBatch; y < yEnd; ++y) {
            const double yc = y + 0.5;
            const double sRow = s0 + sdy * yc, tRow = t0 + tdy * yc;
            double first = bounds.x, last = bounds.x + bounds.w;
            sSlab.narrow(yc, first, last);
            tSlab.narrow(yc, first, last);
            if (last <= first) continue;
            const int x0 = int(first), x1 = int(last);
            const double xc = x0 + 0.5, s = sRow + sdx * xc, t = tRow + tdx * xc;
            spans[count++] = {y, x0, x1, fixed16(q.u + s * q.du1 + t * q.du2) - 1,
                              fixed16(q.v + s * q.dv1 + t * q.dv2) - 1};
        }
        for (int k = 0; k < count; ++k) {
            const Span& span = spans[k];
            Sampler sampler{src.words.data(), src.width, span.u, span.v, uStep, vStep, uMin, uMax, vMin, vMax};
            uint32_t* d = target.words + size_t(span.y) * size_t(target.pitch);
            for (int x = span.x0; x < span.x1; x += kChunk) {
                const int n = std::min(kChunk, span.x1 - x);
                if (!tinted) {
                    sampler.composeOnto(d + x, n);
                    continue;
                }
                sampler.row(sampled, n);
                modulateRow(sampled, sampled, n, factors);
                composeRow(d + x, sampled, n);
            }
        }
    }
    return true;
}

void set(const PixelTarget& target, const PixelRect& rect, uint32_t word) {
    const PixelRect bounds = intersect(rect, {0, 0, target.width, target.height});
    for (int row = 0; row < bounds.h; ++row) {
        uint32_t* d = target.words + size_t(bounds.y + row) * size_t(target.pitch) + size_t(bounds.x);
        std::fill(d, d + bounds.w, word);
    }
}

void fill(const PixelTarget& target, const PixelRect& clip, const PixelRect& rect, uint32_t color) {
    const PixelRect bounds = intersect(intersect(clip, {0, 0, target.width, target.height}), rect);
    for (int row = 0; row < bounds.h; ++row)
        fillRow(target.words + size_t(bounds.y + row) * size_t(target.pitch) + size_t(bounds.x), color, bounds.w);
}

}  // namespace eng::pixels
