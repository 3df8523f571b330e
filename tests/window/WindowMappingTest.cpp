// The arithmetic behind mouse input and the opening size: window points to pixels to design
// coordinates through the letterbox, clamping for drags, and the 16:9 opening size.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlWindow.h"

using eng::Size;
using eng::Vec2;

namespace {

const Size kDesign{1280, 720};

TEST(WindowMapping, PixelsReachDesignThroughTheLetterboxAndBordersAreIgnored) {
    struct Case {
        const char* what;
        Size frame;
        Vec2 pixel;
        std::optional<Vec2> design;
    };
    const Case cases[] = {
        // 2:1, 1440 x 720: the design area is 1280 wide, 80 px borders at the sides.
        {"2:1 centre", {1440, 720}, {720, 360}, Vec2{640, 360}},
        {"2:1 top-left of the design area", {1440, 720}, {80, 0}, Vec2{0, 720}},
        {"2:1 bottom-right", {1440, 720}, {1360, 720}, Vec2{1280, 0}},
        {"2:1 left border", {1440, 720}, {40, 360}, std::nullopt},
        {"2:1 right border", {1440, 720}, {1400, 100}, std::nullopt},
        // 4:3, 960 x 720: scale 0.75, the design area is 540 high, 90 px borders top and bottom.
        {"4:3 centre", {960, 720}, {480, 360}, Vec2{640, 360}},
        {"4:3 quarter", {960, 720}, {240, 225}, Vec2{320, 540}},
        {"4:3 top border", {960, 720}, {480, 45}, std::nullopt},
        {"4:3 bottom border", {960, 720}, {480, 700}, std::nullopt},
    };
    for (const Case& c : cases) {
        eng::Viewport vp = eng::computeShowAll(c.frame, kDesign);
        auto got = eng::frameToDesign(vp, kDesign, c.pixel);
        ASSERT_EQ(got.has_value(), c.design.has_value()) << c.what;
        if (got) {
            EXPECT_NEAR(got->x, c.design->x, 1e-3) << c.what;
            EXPECT_NEAR(got->y, c.design->y, 1e-3) << c.what;
        }
    }
}

TEST(WindowMapping, DragsOutsideTheDesignAreaAreClampedToItsEdge) {
    eng::Viewport vp = eng::computeShowAll({960, 720}, kDesign);  // 4:3
    struct Case {
        Vec2 pixel, design;
    };
    const Case cases[] = {
        {{480, 0}, {640, 720}},    // above: top edge
        {{-50, 360}, {0, 360}},    // left of the window
        {{2000, 900}, {1280, 0}},  // past the bottom-right corner
        {{480, 360}, {640, 360}},  // inside: unchanged
    };
    for (const Case& c : cases) {
        Vec2 got = eng::sdl::frameToDesignClamped(vp, kDesign, c.pixel);
        EXPECT_NEAR(got.x, c.design.x, 1e-3) << c.pixel.x << "," << c.pixel.y;
        EXPECT_NEAR(got.y, c.design.y, 1e-3) << c.pixel.x << "," << c.pixel.y;
    }
}

TEST(WindowMapping, HighDensityWindowsScalePointsToPixels) {
    EXPECT_EQ(eng::sdl::windowToPixel({100, 50}, {1280, 720}, {2560, 1440}), Vec2(200, 100));
    EXPECT_EQ(eng::sdl::windowToPixel({100, 50}, {1280, 720}, {1280, 720}), Vec2(100, 50));
    EXPECT_EQ(eng::sdl::windowToPixel({100, 50}, {0, 0}, {1280, 720}), Vec2(100, 50)) << "a closed window";
}

TEST(WindowMapping, OpensAt1280x720OrTheLargest16To9ThatFits) {
    struct Case {
        Size usable, want;
    };
    const Case cases[] = {
        {{1920, 1040}, {1280, 720}}, {{1280, 720}, {1280, 720}},
        {{1366, 705}, {1252, 704}},  // a laptop with a task bar: height limits
        {{1024, 768}, {1024, 576}},  // width limits
        {{0, 0}, {1280, 720}},       // unknown bounds
    };
    for (const Case& c : cases) {
        Size got = eng::sdl::initialWindowSize(c.usable);
        EXPECT_EQ(got, c.want) << c.usable.width << "x" << c.usable.height;
    }
}

}  // namespace
