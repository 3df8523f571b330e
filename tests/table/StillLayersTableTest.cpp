// The table's still layers (the felt with its decoration, the panel's bar and play buttons) on the
// offscreen renderer: every frame of a betting round and a deal looks as it does drawn directly,
// and a table waiting for a bet is drawn from its pictures.
#include "TableFixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/gfx/Image.h"
#include "support/FrameDifference.h"

namespace {

using tabletest::TableFixture;

class StillLayersTableTest : public TableFixture {
protected:
    // Pixels with a channel off by more than `tolerance` between the two renderers' frames.
    long differing(int tolerance = 3) {
        still->renderScene(*eng::Director::getInstance());
        plain->renderScene(*eng::Director::getInstance());
        return rt::compareFrames(*still->readPixels(), *plain->readPixels(), tolerance).over;
    }
    std::unique_ptr<eng::SdlRenderer> still = eng::SdlRenderer::createOffscreen(1280, 720);
    std::unique_ptr<eng::SdlRenderer> plain = eng::SdlRenderer::createOffscreen(1280, 720);
};

TEST_F(StillLayersTableTest, TheTableLooksTheSameFromItsPictures) {
    ASSERT_TRUE(still && plain);
    plain->setStillLayersEnabled(false);
    ASSERT_TRUE(openTable(5000, "KH 7S 9D 5C"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(differing(), 0) << "waiting, frame " << i;
    EXPECT_EQ(still->stats().stillLayersShown, 4) << "the felt, the rack, the bar and the play buttons";
    EXPECT_EQ(still->stats().stillLayersRendered, 0);

    tap(rackChip(0));
    for (int i = 0; i < 20; ++i) {
        step();
        EXPECT_EQ(differing(), 0) << "betting, frame " << i;
    }
    press(FunctionLayer::FB_DEAL);
    for (int i = 0; i < 90; ++i) {
        step();
        EXPECT_EQ(differing(), 0) << "dealing, frame " << i;
    }
}

TEST_F(StillLayersTableTest, ATableWaitingForABetNeedsNoNewFrames) {
    ASSERT_TRUE(openTable(5000));
    seconds(2);
    const uint64_t seen = eng::Node::contentRevision();
    seconds(1);
    EXPECT_FALSE(eng::Director::hasVisibleChangesSince(seen));
    tap(rackChip(0));
    EXPECT_TRUE(eng::Director::hasVisibleChangesSince(seen)) << "a chip moves to the bet";
}

}  // namespace
