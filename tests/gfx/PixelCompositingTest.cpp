// The CPU compositing arithmetic against a plain per-pixel formula: every row width (so the
// eight-, four- and one-pixel paths all run), clipping, tinting, clearing and premultiplying.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/gfx/PixelCompositing.h"

using namespace eng;
using namespace eng::pixels;

namespace {

uint32_t div255(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Source over, premultiplied, one byte at a time.
uint32_t reference(uint32_t s, uint32_t d) {
    const uint32_t k = 255 - (s >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= std::min(255u, ((s >> shift) & 255) + div255(((d >> shift) & 255) * k)) << shift;
    return out;
}

// Random premultiplied words, with runs of opaque and clear ones as real pictures have.
std::vector<uint32_t> randomPicture(std::mt19937& rng, size_t n) {
    std::vector<uint32_t> words(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t kind = rng() % 4;
        const uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : rng() % 256;
        const Color4B c{uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(a)};
        words[i] = premultiplied(c);
    }
    // Whole blocks of one kind, so the skip and copy shortcuts are taken too.
    for (size_t i = 0; i + 16 <= n; i += 48)
        std::fill(words.begin() + long(i), words.begin() + long(i) + 16, rng() % 2 ? 0u : words[i] | 0xff000000u);
    return words;
}

TEST(PixelCompositing, ComposeMatchesTheFormulaForEveryWidthAndOffset) {
    std::mt19937 rng(3);
    constexpr int W = 64, H = 6;
    for (int width = 1; width <= 40; ++width) {
        SCOPED_TRACE(width);
        std::vector<uint32_t> src = randomPicture(rng, size_t(width) * H);
        std::vector<uint32_t> dst = randomPicture(rng, W * H), want = dst;
        const int x = int(rng() % 20), y = 1;
        for (int r = 0; r < H - y; ++r)
            for (int c = 0; c < width && x + c < W; ++c)
                want[size_t((y + r) * W + x + c)] =
                    reference(src[size_t(r * width + c)], want[size_t((y + r) * W + x + c)]);
        compose({dst.data(), W, H, W}, {0, 0, W, H}, x, y, src.data(), width, width, H, false);
        ASSERT_EQ(dst, want);
    }
}

TEST(PixelCompositing, ClipAndTargetEdgesCutTheCopy) {
    std::vector<uint32_t> dst(8 * 8, 0xff000000u);
    const std::vector<uint32_t> src(4 * 4, 0xffffffffu);
    compose({dst.data(), 8, 8, 8}, {2, 2, 4, 4}, 4, -1, src.data(), 4, 4, 4, true);  // hangs over the top
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 4 && x < 6 && y >= 2 && y < 3;  // source rows 3, clip columns 4..5
            EXPECT_EQ(dst[size_t(y * 8 + x)], inside ? 0xffffffffu : 0xff000000u) << x << "," << y;
        }
    compose({dst.data(), 8, 8, 8}, {0, 0, 8, 8}, 20, 20, src.data(), 4, 4, 4, true);  // off the target
    compose({dst.data(), 8, 8, 8}, {}, 0, 0, src.data(), 4, 4, 4, true);              // empty clip
    EXPECT_EQ(std::count(dst.begin(), dst.end(), 0xffffffffu), 2);
}

TEST(PixelCompositing, TintMultipliesEachChannelAndTheAlpha) {
    std::mt19937 rng(5);
    const std::vector<uint32_t> src = randomPicture(rng, 37);
    std::vector<uint32_t> dst = randomPicture(rng, 37), want = dst;
    const Color4B tint{200, 30, 255, 140};
    const uint32_t f[4] = {div255(tint.b * 140u), div255(tint.g * 140u), div255(tint.r * 140u), 140};
    for (size_t i = 0; i < src.size(); ++i) {
        uint32_t s = 0;
        for (int c = 0; c < 4; ++c) s |= div255(((src[i] >> (8 * c)) & 255) * f[c]) << (8 * c);
        want[i] = reference(s, want[i]);
    }
    composeTinted({dst.data(), 37, 1, 37}, {0, 0, 37, 1}, 0, 0, src.data(), 37, 37, 1, tint);
    EXPECT_EQ(dst, want);
}

TEST(PixelCompositing, FillAndSetCoverTheirRectangleOnly) {
    std::vector<uint32_t> dst(10 * 4, 0xff204060u);
    const uint32_t half = premultiplied({255, 255, 255, 128});
    fill({dst.data(), 10, 4, 10}, {0, 0, 10, 4}, {3, 1, 5, 2}, half);
    EXPECT_EQ(dst[1 * 10 + 3], reference(half, 0xff204060u));
    EXPECT_EQ(dst[1 * 10 + 2], 0xff204060u);
    set({dst.data(), 10, 4, 10}, {-5, 3, 100, 9}, 0x11223344u);  // cut to the target
    EXPECT_EQ(dst[3 * 10 + 0], 0x11223344u);
    EXPECT_EQ(dst[2 * 10 + 0], 0xff204060u);
}

TEST(PixelCompositing, PremultiplyConvertsAndTracksOpacity) {
    Image img = Image::blank(3, 2);
    for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = 200, img.rgba[i + 3] = 255;
    PremultipliedImage out;
    premultiply(img, {0, 0, 3, 2}, out);
    EXPECT_TRUE(out.opaque);
    EXPECT_EQ(out.words[0], 0xffc80000u) << "0xAARRGGBB";
    img.pixel(1, 1)[3] = 51;  // 20 % alpha: 200 * 0.2 = 40
    premultiply(img, {1, 1, 1, 1}, out);
    EXPECT_FALSE(out.opaque) << "a partial update can only make it see-through";
    EXPECT_EQ(out.words[4], 0x33280000u);
    EXPECT_EQ(out.words[0], 0xffc80000u) << "outside the part: left as it was";
    img.pixel(1, 1)[3] = 255;
    premultiply(img, {0, 0, 3, 2}, out);
    EXPECT_TRUE(out.opaque) << "a whole conversion looks again";
}

}  // namespace

// The copy picks its direction from where the destination sits against the source modulo 4096:
// every length (vector, unrolled and tail paths) at offsets on both sides must copy exactly the
// words asked for and touch nothing else.
TEST(PixelCompositing, CopyWordsCopiesExactlyTheRunAtAnyRelativeOffset) {
    std::vector<uint32_t> src(2048), dst(2048 + 1024 + 64);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint32_t(i * 2654435761u);
    for (int offset : {0, 1, 2, 4, 7, 8, 16, 31, 511, 512, 1000, 1020, 1023}) {
        for (size_t count : {size_t(0), size_t(1), size_t(3), size_t(4), size_t(7), size_t(8), size_t(15), size_t(31),
                             size_t(32), size_t(33), size_t(63), size_t(100), size_t(1280)}) {
            std::fill(dst.begin(), dst.end(), 0xdeadbeefu);
            copyWords(dst.data() + 16 + offset, src.data() + 5, count);
            for (size_t i = 0; i < dst.size(); ++i) {
                const size_t first = size_t(16 + offset);
                const bool inside = i >= first && i < first + count;
                ASSERT_EQ(dst[i], inside ? src[5 + i - first] : 0xdeadbeefu)
                    << "offset " << offset << " count " << count << " word " << i;
            }
        }
    }
}

// The rasteriser of turned and scaled pictures.
class AffineTest : public ::testing::Test {
protected:
    static PremultipliedImage picture(int w, int h, uint32_t word) {
        PremultipliedImage img;
        img.width = w, img.height = h;
        img.words.assign(size_t(w) * size_t(h), word);
        return img;
    }
    // The quad with corners o, o + e1, o + e2 over a whole w x h picture.
    static AffineQuad quad(float x, float y, float e1x, float e1y, float e2x, float e2y, int w, int h) {
        AffineQuad q;
        q.x = x, q.y = y, q.x1 = x + e1x, q.y1 = y + e1y, q.x2 = x + e2x, q.y2 = y + e2y;
        q.x3 = x + e1x + e2x, q.y3 = y + e1y + e2y;
        q.du1 = float(w), q.dv2 = float(h);
        q.texels = {0, 0, w, h};
        return q;
    }
};

TEST_F(AffineTest, AnUprightOneToOneQuadIsACopy) {
    std::mt19937 rng(11);
    const std::vector<uint32_t> words = randomPicture(rng, 13 * 9);
    PremultipliedImage src = picture(13, 9, 0);
    std::copy(words.begin(), words.end(), src.words.begin());
    std::vector<uint32_t> want(40 * 30, 0xff102030u), got = want;
    compose({want.data(), 40, 30, 40}, {0, 0, 40, 30}, 7, 5, src.words.data(), 13, 13, 9, false);
    ASSERT_TRUE(composeAffine({got.data(), 40, 30, 40}, {0, 0, 40, 30}, quad(7, 5, 13, 0, 0, 9, 13, 9), src,
                              {255, 255, 255, 255}));
    EXPECT_EQ(got, want);
    // Mirrored: the same texels, right to left.
    std::vector<uint32_t> mirrored(40 * 30, 0xff102030u);
    AffineQuad m = quad(20, 5, -13, 0, 0, 9, 13, 9);
    m.u = 0, m.du1 = 13;  // texel 0 at x = 20, so the picture reads from the right
    ASSERT_TRUE(composeAffine({mirrored.data(), 40, 30, 40}, {0, 0, 40, 30}, m, src, {255, 255, 255, 255}));
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(mirrored[size_t((5 + y) * 40 + 19 - x)], want[size_t((5 + y) * 40 + 7 + x)]) << x << "," << y;
}

// Quads that share an edge, at any position, scale and angle, cover every pixel of their union
// once: a see-through colour shows a pixel drawn twice (more opaque) or left out (clear).
TEST_F(AffineTest, QuadsSharingAnEdgeCoverEachPixelOnce) {
    struct Case {
        float x, y, w, h, angle;
    };
    const Case cases[] = {{10, 10, 20, 15, 0},      {10.5f, 10.5f, 20, 15, 0},  {10.37f, 9.61f, 21.3f, 14.8f, 0},
                          {30, 12, 17.5f, 9.5f, 0}, {30, 20, 20, 15, 30},       {31.3f, 24.2f, 19.7f, 13.1f, -71},
                          {40, 30, 12, 12, 90},     {40.5f, 30.5f, 12, 12, 180}};
    const uint32_t half = premultiplied({200, 100, 50, 128});
    const PremultipliedImage src = picture(4, 4, half);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << c.angle);
        const float r = c.angle * 3.14159265f / 180, cs = std::cos(r), sn = std::sin(r);
        // Two cells side by side and one below both: corners shared bit for bit, as a nine-slice has.
        const float ox = c.x, oy = c.y;
        auto at = [&](float i, float j) {
            return std::pair(ox + i * c.w * cs - j * c.h * sn, oy + i * c.w * sn + j * c.h * cs);
        };
        std::vector<uint32_t> dst(100 * 100, 0);
        for (auto [i, j] : {std::pair(0, 0), std::pair(1, 0), std::pair(0, 1), std::pair(1, 1)}) {
            const auto [px, py] = at(float(i), float(j));
            const auto [qx, qy] = at(float(i + 1), float(j));
            const auto [sx, sy] = at(float(i), float(j + 1));
            const auto [fx, fy] = at(float(i + 1), float(j + 1));
            AffineQuad q;
            q.x = px, q.y = py, q.x1 = qx, q.y1 = qy, q.x2 = sx, q.y2 = sy, q.x3 = fx, q.y3 = fy;
            q.du1 = 4, q.dv2 = 4, q.texels = {0, 0, 4, 4};
            ASSERT_TRUE(composeAffine({dst.data(), 100, 100, 100}, {0, 0, 100, 100}, q, src, {255, 255, 255, 255}));
        }
        // Every pixel whose centre lies well inside the union: drawn exactly once.
        int twice = 0, missed = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const float dx = float(x) + 0.5f - ox, dy = float(y) + 0.5f - oy;
                const float i = (dx * cs + dy * sn) / c.w, j = (-dx * sn + dy * cs) / c.h;
                const bool inside = i > 0.05f && i < 1.95f && j > 0.05f && j < 1.95f;
                const uint32_t a = dst[size_t(y * 100 + x)] >> 24;
                twice += a > 128;
                missed += inside && a == 0;
            }
        EXPECT_EQ(twice, 0);
        EXPECT_EQ(missed, 0);
    }
}

TEST_F(AffineTest, TheClipAndTheTargetCutTheQuad) {
    const PremultipliedImage src = picture(8, 8, 0xffffffffu);
    std::vector<uint32_t> dst(20 * 20, 0);
    // Turned 45 degrees about (10, 10), hanging over the target's top; clipped to x < 12.
    AffineQuad q = quad(10, -4, 10, 10, -10, 10, 8, 8);
    ASSERT_TRUE(composeAffine({dst.data(), 20, 20, 20}, {0, 0, 12, 20}, q, src, {255, 255, 255, 255}));
    int drawn = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            drawn += dst[size_t(y * 20 + x)] != 0;
            if (x >= 12) {
                EXPECT_EQ(dst[size_t(y * 20 + x)], 0u) << x << "," << y;
            }
        }
    EXPECT_GT(drawn, 50);
    EXPECT_FALSE(composeAffine({dst.data(), 20, 20, 20}, {0, 0, 20, 20}, quad(1, 1, 5, 5, 10, 10, 8, 8), src,
                               {255, 255, 255, 255}))
        << "a flat quad draws nothing";
}
