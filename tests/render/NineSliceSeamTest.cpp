// A nine-slice box scaled and see-through (a toast popping in) must show no line where its cells
// meet: neither a pixel blended twice nor one left out, at any scale, with the compositor on and
// off, and on the accelerated renderer when there is a display.
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "engine/render/LayerColor.h"
#include "engine/render/Scale9Sprite.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

constexpr Color4B kFelt{20, 110, 60, 255};

class NineSliceSeamTest : public rt::RenderTest {
protected:
    // A plain picture: every pixel of the box must come out the same colour.
    Scale9Sprite* box(float scale) {
        scene->addChild(LayerColor::create(kFelt));
        Texture2D* plain = texture(rt::solidImage(60, 60, {230, 200, 40, 255}), "toast");
        Scale9Sprite* b = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(plain), {20, 20, 20, 20});
        b->setContentSize({213, 97});
        b->setPosition(640.37f, 360.61f);
        b->setScale(scale);
        b->setOpacity(128);
        scene->addChild(b);
        return b;
    }

    // Rows and columns inside the box that differ from the box's middle pixel beyond rounding. The
    // outer two pixels are left out: they are the box's own edge.
    static int seams(const Image& frame, const Rect& onScreen) {
        const int x0 = int(onScreen.minX()) + 2, x1 = int(onScreen.maxX()) - 2;
        const int y0 = int(720 - onScreen.maxY()) + 2, y1 = int(720 - onScreen.minY()) - 2;
        const uint8_t* mid = frame.pixel((x0 + x1) / 2, (y0 + y1) / 2);
        int bad = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = frame.pixel(x, y);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(p[c]) - int(mid[c])) > 2) {
                        ++bad;
                        break;
                    }
            }
        return bad;
    }
};

// What a renderer is given: every corner of every quad, bit for bit.
class CornerRecorder : public Renderer {
public:
    void drawTriangles(Texture2D*, const Vertex* v, int count, const int*, int) override {
        for (int i = 0; i < count; ++i) {
            uint32_t x = 0, y = 0;
            std::memcpy(&x, &v[i].x, 4);
            std::memcpy(&y, &v[i].y, 4);
            corners.insert({x, y});
        }
        ++quads;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::set<std::pair<uint32_t, uint32_t>> corners;
    int quads = 0;
};

// Neighbouring cells get the very same corner values, under any transform: nine cells on a 4 x 4
// grid of corners, whatever the box's size, scale, turn and mirroring.
TEST_F(NineSliceSeamTest, NeighbouringCellsShareTheirCornersBitForBit) {
    Texture2D* picture = texture(rt::solidImage(60, 60, {230, 200, 40, 255}), "toast");
    for (float scale : {0.73f, 1.37f}) {
        for (bool flipped : {false, true}) {
            SCOPED_TRACE(testing::Message() << scale << (flipped ? " mirrored" : ""));
            Scale9Sprite* b = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(picture),
                                                                  {20.3f, 19.7f, 17.1f, 21.9f});
            b->setContentSize({213.37f, 97.61f});
            b->setPosition(640.37f, 360.61f);
            b->setScale(scale);
            b->setRotation(13.3f);
            b->setFlippedX(flipped);
            b->setFlippedY(flipped);
            CornerRecorder recorder;
            b->visit(recorder, AffineTransform::identity(), DrawState{});
            EXPECT_EQ(recorder.quads, 9);
            EXPECT_EQ(recorder.corners.size(), 16u);
        }
    }
}

TEST_F(NineSliceSeamTest, AScaledSeeThroughBoxShowsNoSeamOnTheSoftwareRenderer) {
    for (float scale : {0.73f, 1.37f}) {
        for (bool compositing : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (compositing ? " composited" : " SDL only"));
            scene->removeAllChildren();
            Scale9Sprite* b = box(scale);
            renderer->setSoftwareCompositing(compositing);
            // Popping in (a new scale every frame: first sightings), then still (copies).
            for (int frame = 0; frame < 5; ++frame) {
                SCOPED_TRACE(frame);
                if (frame < 3) b->setScale(scale + 0.0013f * float(frame));
                render();
                const Image shot = *renderer->readPixels();
                const Rect r = b->getBoundingBox();
                EXPECT_EQ(seams(shot, r), 0);
                const uint8_t* mid = shot.pixel(int(r.midX()), int(720 - r.midY()));
                EXPECT_NEAR(mid[0], (230 * 128 + kFelt.r * 127) / 255, 3) << "half the box, half the felt";
            }
        }
    }
}

TEST_F(NineSliceSeamTest, AScaledSeeThroughBoxShowsNoSeamOnTheAcceleratedRenderer) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    auto gpu = SdlRenderer::createWithHiddenWindow(1280, 720, true);
    if (!gpu || gpu->kind() != SdlRenderer::Kind::Accelerated) GTEST_SKIP() << "no accelerated renderer";
    for (float scale : {0.73f, 1.37f}) {
        SCOPED_TRACE(scale);
        scene->removeAllChildren();
        Scale9Sprite* b = box(scale);
        gpu->renderScene(*Director::getInstance());
        const Image shot = *gpu->readPixels();
        EXPECT_EQ(seams(shot, b->getBoundingBox()), 0);
    }
}

}  // namespace
