// Pictures on the window's accelerated renderer give up their CPU copy once uploaded, and whatever
// needs the pixels later still gets them: the window keeps drawing them, an offscreen renderer and
// a screenshot decode them again from the file, a region written into one brings the rest back
// first, and a file changed since draws as transparent with a log line instead of wrong pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "XvfbDisplay.h"
#include "engine/assets/TextureCache.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Screenshot.h"
#include "engine/render/Sprite.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

using eng::Color4B;
using eng::Image;
using eng::SdlRenderer;
using eng::Texture2D;
using eng::TextureCache;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

/// 64 x 64, top-left red, top-right green, bottom-left blue, bottom-right white.
Image quadrants() {
    Image img = Image::blank(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Rows count down from the top, so y 0 to 31 is the upper half: pixel (40, 5) is green
            // and (5, 40) is blue. Four different colours make a flipped or swapped picture show
            // up in the tests.
            const Color4B c = y < 32 ? (x < 32 ? kRed : kGreen) : (x < 32 ? kBlue : kWhite);
            uint8_t* p = img.pixel(x, y);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

::testing::AssertionResult near(std::optional<Color4B> got, Color4B want) {
    // A reading that gave no pixel fails with its own message, and returning here keeps the code
    // below from dereferencing an empty optional.
    if (!got) return ::testing::AssertionFailure() << "no pixel";
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    // Each channel may be off by up to 8, so 247 passes for 255 and 246 does not. Alpha is left
    // out of the comparison, so a test that cares about transparency has to check it separately.
    if (d(got->r, want.r) <= 8 && d(got->g, want.g) <= 8 && d(got->b, want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got->r) << "," << int(got->g) << "," << int(got->b)
                                         << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                         << ")";
}

// Gives each test a hidden 1280 x 720 accelerated window, an empty texture cache to leave behind
// and a directory of its own holding quadrants.png. The X display is shared by the whole suite.
class TextureMemoryWindowTest : public testsupport::SceneTest {
protected:
    static void SetUpTestSuite() { display = new windowtest::XvfbDisplay(); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        // A skip returns from SetUp and the test body does not run, but TearDown still does, so
        // TearDown has to cope with a null window and an empty dir.
        if (!display->available()) GTEST_SKIP() << "no X display and Xvfb could not be started";
        SceneTest::SetUp();
        window = SdlRenderer::createWithHiddenWindow(1280, 720, true);
        // The tests expect the CPU copy to go after a draw, which is behaviour of the accelerated
        // renderer; another kind would fail them for no good reason.
        if (!window || window->kind() != SdlRenderer::Kind::Accelerated)
            GTEST_SKIP() << "no accelerated renderer on this display";
        namespace fs = std::filesystem;
        // The process id and the test name keep tests running at the same time out of each other's
        // files. The trailing slash lets file names be appended directly.
        dir = (fs::temp_directory_path() / ("texture_memory_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string() +
              "/";
        fs::create_directories(dir);
        path = dir + "quadrants.png";
        ASSERT_TRUE(eng::image::savePng(quadrants(), path));
    }
    void TearDown() override {
        // The hook goes first: one test installs a lambda holding the raw window pointer, which
        // would dangle once the window is reset below.
        TextureCache::getInstance().setLoadedHook({});
        // The cache is a singleton and outlives the test, so it is emptied here, while the window
        // still exists.
        TextureCache::getInstance().removeAllTextures();
        window.reset();
        SceneTest::TearDown();
        std::error_code ec;
        // An empty dir means SetUp skipped before making one. The error_code overload keeps a
        // failed removal from throwing out of TearDown.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    /// A sprite of `texture` at 4x, its quadrants centred at (500 +- 64, 400 +- 64) in design units.
    void showAtFourTimes(Texture2D* texture) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        // A fatal assertion in a helper returns from the helper only; the calling test carries on.
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(500, 400);
        // 64 pixels at 4x cover 256 units, so each quadrant is 128 wide and its centre lies 64
        // from the sprite's centre.
        sprite->setScale(4);
        scene->addChild(sprite);
    }
    /// The four quadrants as `r` shows them (design y up, pixel y down).
    static void expectQuadrants(const SdlRenderer& r, const char* who) {
        SCOPED_TRACE(who);
        // The upper quadrants are centred at design y 400 + 64 = 464, which is pixel row 720 - 464
        // = 256; the lower ones at 336 land on row 384.
        EXPECT_TRUE(near(r.readPixel(436, 720 - 464), kRed));
        EXPECT_TRUE(near(r.readPixel(564, 720 - 464), kGreen));
        EXPECT_TRUE(near(r.readPixel(436, 720 - 336), kBlue));
        EXPECT_TRUE(near(r.readPixel(564, 720 - 336), kWhite));
    }
    bool windowReadsBack() const {
        // Not every renderer can read its window back. Callers then leave out the window's pixel
        // checks and still run the others.
        auto probe = window->readPixels();
        return probe && probe->width == 1280;
    }

    static windowtest::XvfbDisplay* display;
    std::unique_ptr<SdlRenderer> window;
    std::string dir, path;
};
windowtest::XvfbDisplay* TextureMemoryWindowTest::display = nullptr;

}  // namespace

TEST_F(TextureMemoryWindowTest, AFreedCopyStillDrawsInTheWindowOffscreenAndInScreenshots) {
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasCpuPixels());
    // Asked before the first draw, while the copy is still there: being able to release it and
    // having released it are separate states.
    EXPECT_TRUE(texture->canReleaseCpuPixels()) << "a picture from a file can be decoded again";
    showAtFourTimes(texture);

    window->renderScene(*director());
    // Drawing is what uploads the texture here, as no loaded hook is set in this test.
    EXPECT_FALSE(texture->hasCpuPixels()) << "the accelerated renderer holds the picture now";
    if (windowReadsBack()) expectQuadrants(*window, "window");

    {
        // Two frames: the first goes through SDL's renderer, the second through the CPU compositor,
        // each reading the pixels decoded again from the file.
        auto offscreen = SdlRenderer::createOffscreen(1280, 720);
        ASSERT_NE(offscreen, nullptr);
        for (int frame = 0; frame < 2; ++frame) {
            offscreen->renderScene(*director());
            expectQuadrants(*offscreen, frame == 0 ? "offscreen, first frame" : "offscreen, composed");
        }
        EXPECT_FALSE(texture->hasCpuPixels()) << "the offscreen renderer's copy is its own";
    }

    const std::string shot = dir + "shot.png";
    // The window's draw has already dropped the CPU copy, so the screenshot has to get the pixels
    // from the file again.
    ASSERT_TRUE(eng::saveScreenshot(*director(), shot));
    auto picture = eng::image::decodeFile(shot);
    ASSERT_TRUE(picture);
    auto colour = [&](int x, int y) {
        const uint8_t* p = picture->pixel(x, y);
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // Red and white sit on opposite corners, so these two readings are enough to catch a picture
    // mirrored either way.
    EXPECT_TRUE(near(colour(436, 720 - 464), kRed)) << "the screenshot";
    EXPECT_TRUE(near(colour(564, 720 - 336), kWhite)) << "the screenshot";
    EXPECT_FALSE(texture->hasCpuPixels()) << "a screenshot leaves no copy behind";

    window->renderScene(*director());
    if (windowReadsBack()) expectQuadrants(*window, "window, after the screenshot");
}

TEST_F(TextureMemoryWindowTest, TheLoadedHookUploadsAtOnceAndOnlyFilePicturesLetTheirCopyGo) {
    TextureCache& cache = TextureCache::getInstance();
    SdlRenderer* w = window.get();
    // The lambda holds a plain pointer and does not keep the window alive; TearDown clears the
    // hook before the window goes.
    cache.setLoadedHook([w](Texture2D* t) { w->prepare(t); });
    Texture2D* fromFile = cache.addImage(path);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_FALSE(fromFile->hasCpuPixels()) << "uploaded as it joined the cache, before any draw";
    // Nothing has been drawn yet, so the single upload can only come from the hook.
    EXPECT_EQ(window->uploadedTextures(), 1u);

    // Pictures made in code (labels, the text atlas) have no file to come back from.
    eng::RefPtr<Texture2D> made(Texture2D::createWithImage(quadrants(), "made"));
    showAtFourTimes(made.get());
    window->renderScene(*director());
    EXPECT_TRUE(made->hasCpuPixels());
    // An explicit request is refused as well, and the refusal is reported by the return value.
    EXPECT_FALSE(made->releaseCpuPixels());
    if (windowReadsBack()) expectQuadrants(*window, "a picture made in code");
}

TEST_F(TextureMemoryWindowTest, WritingARegionBringsTheRestBackFirst) {
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    showAtFourTimes(texture);
    window->renderScene(*director());
    // Fatal, because the rest of the test means nothing unless the write starts without a CPU
    // copy.
    ASSERT_FALSE(texture->hasCpuPixels());

    // The 32 x 32 patch at (0, 0) covers exactly the red quadrant and touches none of the other
    // three.
    texture->updateRegion(0, 0, Image::filled(32, 32, kWhite));  // red becomes white
    EXPECT_TRUE(texture->hasCpuPixels());
    EXPECT_FALSE(texture->canReleaseCpuPixels()) << "the pixels are no longer the file's";
    auto pixels = texture->pixels();
    // Green is the channel to look at: red has 0 there and white has 255.
    EXPECT_EQ(pixels->pixel(5, 5)[1], 255) << "the written part";
    EXPECT_EQ(pixels->pixel(40, 5)[0], 0) << "green kept from the file";
    EXPECT_EQ(pixels->pixel(40, 5)[1], 255);
    window->renderScene(*director());
    // The file still holds the red quadrant, so dropping the copy after this draw would lose the
    // written part.
    EXPECT_TRUE(texture->hasCpuPixels()) << "kept: nothing could give it back now";
    auto offscreen = SdlRenderer::createOffscreen(1280, 720);
    offscreen->renderScene(*director());
    EXPECT_TRUE(near(offscreen->readPixel(436, 720 - 464), kWhite));
    EXPECT_TRUE(near(offscreen->readPixel(564, 720 - 464), kGreen));
}

TEST_F(TextureMemoryWindowTest, AFileChangedSinceGivesATransparentPictureAndALogLine) {
    Texture2D* texture = TextureCache::getInstance().addImage(path);
    ASSERT_NE(texture, nullptr);
    showAtFourTimes(texture);
    window->renderScene(*director());
    ASSERT_FALSE(texture->hasCpuPixels());

    // Another picture of another size under the name, as a downloaded icon saved again would be.
    ASSERT_TRUE(eng::image::savePng(Image::filled(10, 10, kBlue), path));
    // Capturing starts before pixels() is called, so the line logged by the failed decode is
    // counted.
    testsupport::LogCapture log;
    auto pixels = texture->pixels();
    ASSERT_NE(pixels, nullptr);
    // The blank keeps the texture's own 64 x 64 and does not take the new file's 10 x 10.
    EXPECT_EQ(pixels->width, 64);
    EXPECT_EQ(pixels->height, 64);
    EXPECT_EQ(pixels->pixel(5, 5)[3], 0) << "transparent, not the new file's pixels";
    EXPECT_EQ(log.count("could not be had again"), 1);
    pixels.reset();

    // Copied as opaque, the blank's pixels would overwrite what lies behind them instead of
    // letting it through.
    EXPECT_FALSE(texture->isOpaque()) << "the blank is not copied as an opaque picture";
    // Over a grey backdrop, so drawing nothing and drawing black differ.
    eng::RefPtr<Texture2D> grey(Texture2D::createWithImage(Image::filled(64, 64, {128, 128, 128, 255}), "grey"));
    eng::Sprite* backdrop = eng::Sprite::createWithTexture(grey.get());
    backdrop->setPosition(500, 400);
    backdrop->setScale(4);
    // Order -1 puts the backdrop behind the sprite although it is added later.
    scene->addChild(backdrop, -1);
    auto offscreen = SdlRenderer::createOffscreen(1280, 720);
    for (int frame = 0; frame < 2; ++frame) {
        offscreen->renderScene(*director());
        EXPECT_TRUE(near(offscreen->readPixel(436, 720 - 464), {128, 128, 128, 255}))
            << "draws nothing, frame " << frame;
    }

    // Removed altogether: the same.
    std::filesystem::remove(path);
    // With no file at all, pixels() still returns a picture of the texture's size, not null.
    EXPECT_EQ(texture->pixels()->width, 64);
}
