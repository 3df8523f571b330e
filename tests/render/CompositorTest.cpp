// The offscreen renderer's CPU compositing against SDL's own software drawing of the same frames:
// upright copies must land on the very same pixels, repeated quads must come back from their copy
// as SDL drew them, and a copy must never outlive what it was made from.
#include <random>

#include "engine/assets/SpriteFrame.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "support/FrameDifference.h"
#include "support/RenderFixture.h"

using namespace eng;
using rt::near;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Every texel a colour of its own, so a copy shifted by one texel or one pixel shows.
Image numberedImage(int w, int h, uint8_t alpha) {
    Image img = Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 5), p[2] = uint8_t(128 + (x ^ y)), p[3] = alpha;
        }
    return img;
}

// Channels change by one or two from texel to texel: where the compositor's sampling of a turned
// picture picks the neighbour of SDL's texel (their rotations round apart), the pixels stay within
// rounding, and only the edges, where coverage can differ by a pixel, show.
Image smoothImage(int w, int h, uint8_t alpha) {
    Image img = Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.pixel(x, y);
            p[0] = uint8_t(60 + x), p[1] = uint8_t(200 - y), p[2] = uint8_t(100 + (x + y) / 2), p[3] = alpha;
        }
    return img;
}

class CompositorTest : public rt::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        plain = SdlRenderer::createOffscreen(1280, 720);
        ASSERT_TRUE(plain);
        plain->setSoftwareCompositing(false);
        ASSERT_TRUE(renderer->isSoftwareCompositing());
    }
    void TearDown() override {
        plain.reset();
        RenderTest::TearDown();
    }
    // Draws the scene with both renderers and compares the frames. The compositor's first frame is
    // SDL's anyway: `warmUp` draws one before.
    rt::Difference frameAgainstSdl(int tolerance, bool warmUp = false) {
        if (warmUp) render();
        render();
        plain->renderScene(*Director::getInstance());
        return rt::compareFrames(*renderer->readPixels(), *plain->readPixels(), tolerance);
    }
    const pixels::CompositingStats& composed() const { return renderer->compositingStats(); }

    std::unique_ptr<SdlRenderer> plain;
};

TEST_F(CompositorTest, UprightCopiesLandOnTheSamePixelsAsSdlDrawsThem) {
    // Odd texture sizes make uv * size fall just below whole numbers, where SDL truncates.
    Texture2D* opaque = texture(numberedImage(61, 47, 255), "numbered");
    Texture2D* seeThrough = texture(numberedImage(53, 39, 150), "numbered-150");
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> pick(0, 1000);
    int sprites = 0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 10; ++col) {
            Texture2D* t = (row + col) % 2 ? seeThrough : opaque;
            const int tw = t->getPixelsWide(), th = t->getPixelsHigh();
            const int x = pick(rng) % (tw / 2), y = pick(rng) % (th / 2);
            const Rect part(float(x), float(y), float(1 + pick(rng) % (tw - x)), float(1 + pick(rng) % (th - y)));
            Sprite* s = Sprite::createWithTexture(t, part);
            s->setAnchorPoint({0, 0});
            if (row % 3 == 2) s->setColor({250, 120, 30});  // tinted and faded copies go the same way
            if (col % 4 == 3) s->setOpacity(170);
            // Any fraction, including ones just off a half.
            s->setPosition(8 + float(col) * 126 + float(pick(rng)) / 997.0f,
                           8 + float(row) * 88 + float(pick(rng)) / 991.0f);
            scene->addChild(s);
            ++sprites;
        }
    }
    // Neighbouring texels differ by 4 or more: a copy one texel or pixel off would show. Tinting and
    // blending round a step or two apart from SDL's.
    const rt::Difference d = frameAgainstSdl(3, true);
    EXPECT_EQ(d.over, 0) << "worst channel difference " << d.worst;
    // With these sizes SDL truncates about one in four rectangles a texel short and scales it.
    EXPECT_GT(composed().directQuads, sprites / 2) << "most go straight from the picture";
    EXPECT_EQ(composed().directQuads + composed().builtQuads, sprites)
        << "the rest, those SDL itself scales, come from copies it drew";
}

// Everything that is not a plain copy: SDL draws it the first time; a quad seen again in the next
// frame is drawn by SDL into a copy and composed from it from then on. Every frame must look like
// SDL's.
TEST_F(CompositorTest, RepeatedQuadsComeBackFromTheirCopyAsSdlDrewThem) {
    Texture2D* pic = texture(numberedImage(60, 40, 255), "numbered");
    Texture2D* smooth = texture(smoothImage(60, 40, 255), "smooth");
    Texture2D* soft = texture(numberedImage(40, 40, 120), "numbered-120");
    scene->addChild(LayerColor::create({20, 40, 60, 255}));
    auto sprite = [&](Texture2D* t, float x, float y) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(x, y);
        scene->addChild(s);
        return s;
    };
    sprite(smooth, 100.3f, 600)->setRotation(17);  // turned: the compositor's own rasteriser
    sprite(smooth, 250, 600.6f)->setRotation(-35.5f);
    sprite(pic, 400, 600)->setScale(1.7f, 0.6f);
    sprite(pic, 550, 600)->setFlippedX(true);
    sprite(soft, 700, 600)->setColor({255, 120, 40});
    sprite(soft, 850, 600)->setOpacity(90);
    // SDL's rotated copy of this one sits a pixel up and left of where its corners say and drops a
    // texel row and column; the compositor follows the corners: a smooth picture keeps that to the edges.
    sprite(texture(smoothImage(40, 40, 120), "smooth-120"), 1000.5f, 600.25f)->setRotation(180);
    auto* veil = LayerColor::create({255, 255, 255, 60}, 300, 200);
    veil->setPosition(80, 80);
    scene->addChild(veil);
    for (int i = 0; i < 3; ++i) {  // three equal boxes share their pieces' copies
        Scale9Sprite* box = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(soft), {10, 10, 20, 20});
        box->setContentSize({180, 70});
        box->setPosition(500 + float(i) * 200, 300);
        scene->addChild(box);
    }
    Label* label = Label::createWithTTF("Insurance pays 2 to 1", kFont, 30);
    label->setTextColor({250, 210, 60, 255});
    label->setPosition(640, 450);
    scene->addChild(label);
    Sprite* disc = Sprite::createWithTexture(soft);
    ProgressTimer* radial = ProgressTimer::create(disc);
    radial->setType(ProgressType::Radial);
    radial->setPercentage(60);
    radial->setPosition(1150, 300);
    scene->addChild(radial);

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        const rt::Difference d = frameAgainstSdl(3);
        // The first frame is all SDL's; then only the three turned pictures' edges may differ (their
        // perimeters come to 560 pixels). The stretched and mirrored ones take SDL's very texels.
        EXPECT_LE(d.over, frame == 1 ? 0 : 250) << "worst channel difference " << d.worst;
    }
    EXPECT_EQ(composed().builtQuads, 0) << "nothing new by the third frame";
    EXPECT_GT(composed().cachedQuads, 15);
    EXPECT_GT(composed().sdlTriangles, 0) << "the radial sweep's fan stays with SDL";
    EXPECT_GT(composed().cacheEntries, 0);
}

TEST_F(CompositorTest, AQuadMovingByWholePixelsKeepsItsCopyAndOneMovingByFractionsHasNone) {
    Texture2D* pic = texture(smoothImage(60, 40, 255), "smooth");
    Sprite* whole = Sprite::createWithTexture(pic);
    whole->setRotation(30);
    whole->setPosition(200.25f, 300.5f);
    scene->addChild(whole);
    Sprite* drifting = Sprite::createWithTexture(pic);
    drifting->setRotation(30);
    drifting->setPosition(700.25f, 300.5f);
    scene->addChild(drifting);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const rt::Difference d = frameAgainstSdl(3);
        EXPECT_LE(d.over, frame == 0 ? 0 : 160) << "edges of the two turned pictures only";
        if (frame >= 2) {
            EXPECT_EQ(composed().cachedQuads, 1) << "the one moving by whole pixels";
            EXPECT_EQ(composed().turnedQuads, 1) << "the drifting one is never seen twice: drawn afresh";
            EXPECT_EQ(composed().sdlTriangles, 0);
        }
        whole->setPosition(whole->getPosition() + Vec2{3, -2});
        drifting->setPosition(drifting->getPosition() + Vec2{0.37f, 0});
    }
}

TEST_F(CompositorTest, CopiesFollowTheirTextureAndTheClip) {
    Image blue = rt::solidImage(40, 40, rt::kBlue);
    Texture2D* pic = texture(blue, "changing");
    Node* clip = Node::create();
    clip->setContentSize({640, 720});  // the left half
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    for (float x : {300.0f, 640.0f}) {  // one inside, one straddling the clip's edge
        Sprite* s = Sprite::createWithTexture(pic);
        s->setRotation(45);
        s->setPosition(x, 360);
        clip->addChild(s);
    }
    for (int i = 0; i < 3; ++i) render();
    ASSERT_EQ(composed().cachedQuads, 2);
    EXPECT_TRUE(near(at(300, 360), rt::kBlue));
    EXPECT_TRUE(near(at(630, 360), rt::kBlue));
    EXPECT_TRUE(near(at(650, 360), rt::kBlack)) << "cut at the clip's edge";

    pic->updateImage(rt::solidImage(40, 40, rt::kRed));
    render();
    EXPECT_TRUE(near(at(300, 360), rt::kRed)) << "a new revision is a new picture";
    EXPECT_EQ(composed().cachedQuads, 0);
}

// The frame's clear waits for the first draw: an opaque background covering the design area leaves
// only the letterbox borders to clear, and a frame that draws nothing is still cleared.
TEST_F(CompositorTest, TheFirstOpaqueCopyReplacesTheClearAndBordersStayClear) {
    auto wide = SdlRenderer::createOffscreen(1440, 720);  // borders of 80 pixels left and right
    ASSERT_TRUE(wide && wide->isSoftwareCompositing());
    Sprite* felt = Sprite::createWithTexture(texture(rt::solidImage(1280, 720, {10, 120, 40, 255}), "felt"));
    felt->setAnchorPoint({0, 0});
    scene->addChild(felt);
    wide->renderScene(*Director::getInstance());  // the first frame is SDL's
    wide->renderScene(*Director::getInstance());
    EXPECT_TRUE(near(*wide->readPixel(40, 300), rt::kBlack));
    EXPECT_TRUE(near(*wide->readPixel(1420, 300), rt::kBlack));
    EXPECT_TRUE(near(*wide->readPixel(700, 300), {10, 120, 40, 255}));
    EXPECT_EQ(wide->compositingStats().directQuads, 1);

    felt->setPosition(200, 0);  // now it leaves a strip of the design area uncovered
    wide->renderScene(*Director::getInstance());
    EXPECT_TRUE(near(*wide->readPixel(180, 300), rt::kBlack)) << "not yesterday's felt";
    felt->removeFromParent();
    wide->renderScene(*Director::getInstance());
    EXPECT_TRUE(near(*wide->readPixel(700, 300), rt::kBlack)) << "an empty frame is cleared too";
}

TEST_F(CompositorTest, AOneShotFrameIsAllSdlsAndTheNextOneComposes) {
    Sprite* s = Sprite::createWithTexture(texture(numberedImage(60, 40, 255), "numbered"));
    s->setPosition(300, 300);
    scene->addChild(s);
    Sprite* turned = Sprite::createWithTexture(texture(numberedImage(60, 40, 255), "numbered-2"));
    turned->setRotation(20);
    turned->setPosition(600, 300);
    scene->addChild(turned);
    render();
    EXPECT_EQ(composed().directQuads + composed().cachedQuads + composed().builtQuads, 0);
    EXPECT_EQ(composed().sdlTriangles, 4);
    render();
    EXPECT_EQ(composed().directQuads, 1);
    EXPECT_EQ(composed().builtQuads, 1) << "the turned one was in the first frame too";
}

// Turned pictures seen for the first time (cards in flight) are drawn by the compositor itself, not
// by SDL's rotated copy: at any angle, tinted, faded, mirrored, and cut by the clip, they must cover
// what SDL covers but for edge pixels, with the texels SDL shows within rounding.
TEST_F(CompositorTest, TurnedPicturesInFlightAreDrawnByTheCompositorAsSdlDrawsThem) {
    Texture2D* card = texture(smoothImage(90, 130, 255), "card");
    Texture2D* seeThrough = texture(smoothImage(70, 50, 140), "see-through");
    scene->addChild(LayerColor::create({30, 90, 50, 255}));
    Node* clip = Node::create();
    clip->setContentSize({1100, 720});  // the cards on the right straddle its edge
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    struct Case {
        float angle;
        Color3B color;
        uint8_t opacity;
        bool flipped;
        Texture2D* picture;
    };
    const Case cases[] = {
        {3, {255, 255, 255}, 255, false, card},         {17, {255, 255, 255}, 255, false, card},
        {-35.5f, {255, 255, 255}, 255, true, card},     {90, {255, 255, 255}, 255, false, card},
        {137, {255, 200, 120}, 255, false, card},       {180, {255, 255, 255}, 160, false, card},
        {-71, {255, 255, 255}, 200, false, seeThrough}, {44.4f, {120, 255, 255}, 90, true, seeThrough},
        {-12, {255, 255, 255}, 255, false, card},       {63, {255, 255, 255}, 255, false, seeThrough},
    };
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Sprite* s = Sprite::createWithTexture(cases[i].picture);
        s->setRotation(cases[i].angle);
        s->setColor(cases[i].color);
        s->setOpacity(cases[i].opacity);
        s->setFlippedX(cases[i].flipped);
        s->setPosition(120 + float(i % 5) * 240 + 0.3f * float(i), 200 + float(i / 5) * 300 + 0.45f);
        clip->addChild(s);
        sprites.push_back(s);
    }
    render();  // the first frame is SDL's
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        for (Sprite* s : sprites) s->setRotation(s->getRotation() + 0.9f);  // never the same quad twice
        render();
        EXPECT_EQ(composed().turnedQuads, int(sprites.size()));
        EXPECT_EQ(composed().sdlTriangles, 0);
        plain->renderScene(*Director::getInstance());
        const Image mine = *renderer->readPixels(), sdl = *plain->readPixels();
        // The ten perimeters come to about 3,800 pixels; SDL's rotation rounds its edges its own way
        // (and can sit a pixel off the corners).
        const rt::Difference edges = rt::compareFrames(mine, sdl, 3);
        EXPECT_LE(edges.over, 2200) << "worst channel difference " << edges.worst;
        // Inside, a texel either way: never more than the picture's step from texel to texel (and
        // the tint's rounding) apart.
        const rt::Difference interior = rt::compareFrames(mine, sdl, 40);
        EXPECT_LE(interior.over, edges.over);
        long cut = 0;
        for (int y = 0; y < 720; ++y)
            for (int x = 1100; x < 1280; ++x) {
                const uint8_t* p = &mine.rgba[size_t(y * 1280 + x) * 4];
                cut += p[0] != 30 || p[1] != 90 || p[2] != 50;
            }
        EXPECT_EQ(cut, 0) << "nothing right of the clip but the felt";
    }
}

// The cards' pictures are stored turned in their sheet: u runs down the screen and v across it, which
// SDL can only draw as triangles (slowly). In flight they take the compositor's rasteriser too.
TEST_F(CompositorTest, TurnedPicturesStoredTurnedInTheirSheetAreDrawnByTheCompositorAsSdlDrawsThem) {
    Texture2D* sheet = texture(smoothImage(140, 100, 255), "sheet");  // holds a 100 x 140 picture turned
    scene->addChild(LayerColor::create({30, 90, 50, 255}));
    const float angles[] = {4, -23.5f, 61, 128, -152};
    std::vector<Sprite*> sprites;
    for (size_t i = 0; i < std::size(angles); ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(sheet, {0, 0, 100, 140}, true, {}, {100, 140}));
        ASSERT_TRUE(s);
        s->setRotation(angles[i]);
        s->setOpacity(i == 3 ? 170 : 255);
        s->setFlippedX(i == 2);
        s->setPosition(150 + float(i) * 240 + 0.35f, 360.4f);
        scene->addChild(s);
        sprites.push_back(s);
    }
    render();  // the first frame is SDL's
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        for (Sprite* s : sprites) s->setRotation(s->getRotation() + 0.9f);
        render();
        EXPECT_EQ(composed().turnedQuads, int(sprites.size()));
        EXPECT_EQ(composed().sdlTriangles, 0);
        plain->renderScene(*Director::getInstance());
        const Image mine = *renderer->readPixels(), sdl = *plain->readPixels();
        // Five perimeters of 480 pixels each: SDL's triangles round their edges their own way (about
        // half the edge pixels differ, the inside not at all, as a picture of the differences shows).
        const rt::Difference edges = rt::compareFrames(mine, sdl, 3);
        EXPECT_LE(edges.over, 2400) << "worst channel difference " << edges.worst;
    }
}

// A label changing its text rewrites a rectangle of an atlas page both renderers hold already: the
// compositor's copy and SDL's upload take just that rectangle, and both frames show the new text.
TEST_F(CompositorTest, ALabelChangingItsTextIsDrawnFromTheUpdatedPage) {
    std::vector<Label*> labels;
    for (int i = 0; i < 6; ++i) {
        Label* l = Label::createWithTTF("Bank " + std::to_string(i * 1000), kFont, 26);
        l->setPosition(200 + float(i % 3) * 400, 200 + float(i / 3) * 300);
        if (i % 2) l->setTextColor({120, 255, 160, 255});
        scene->addChild(l);
        labels.push_back(l);
    }
    for (int frame = 0; frame < 2; ++frame) EXPECT_EQ(frameAgainstSdl(3).over, 0);
    ASSERT_EQ(labels[0]->getTexture(), labels[5]->getTexture());
    labels[2]->setString("Bank 99,999");
    labels[5]->setString("Bust");
    Label* added = Label::createWithTTF("Push", kFont, 40);  // new text in the same page
    added->setPosition(640, 360);
    scene->addChild(added);
    for (int frame = 0; frame < 2; ++frame) {
        const rt::Difference d = frameAgainstSdl(3);
        EXPECT_EQ(d.over, 0) << "worst channel difference " << d.worst;
    }
    EXPECT_GE(composed().directQuads, 7);
    // And against a renderer that never saw the old text.
    auto fresh = SdlRenderer::createOffscreen(1280, 720);
    fresh->setSoftwareCompositing(false);
    fresh->renderScene(*Director::getInstance());
    EXPECT_EQ(rt::compareFrames(*renderer->readPixels(), *fresh->readPixels(), 3).over, 0);
}

}  // namespace
