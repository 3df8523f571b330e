// The menus' still layers (the statistics panel, the help screen's backdrop, the shop's bar) on the
// offscreen renderer: each screen looks as it does drawn directly, through its entrance and after,
// and is drawn from its pictures once it has settled.
#include "ScreenFixture.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/gfx/Image.h"
#include "support/FrameDifference.h"

namespace {

class MenuStillLayersTest : public screentest::ScreenFixture {
protected:
    static void SetUpTestSuite() {
        ScreenFixture::SetUpTestSuite();
        loadAssetsNow();
    }
    long differing(int tolerance = 3) {
        still->renderScene(*eng::Director::getInstance());
        plain->renderScene(*eng::Director::getInstance());
        return rt::compareFrames(*still->readPixels(), *plain->readPixels(), tolerance).over;
    }
    std::unique_ptr<eng::SdlRenderer> still = eng::SdlRenderer::createOffscreen(1280, 720);
    std::unique_ptr<eng::SdlRenderer> plain = eng::SdlRenderer::createOffscreen(1280, 720);
};

TEST_F(MenuStillLayersTest, EachMenuLooksTheSameFromItsPictures) {
    ASSERT_TRUE(still && plain);
    plain->setStillLayersEnabled(false);
    // SDL's own drawing on both: the compositor's copy of a scaled quad cut by the screen's edge
    // (the shop's title) samples a texel row apart from SDL's, and a picture recorded when that
    // quad is new has SDL's.
    still->setSoftwareCompositing(false);
    plain->setSoftwareCompositing(false);
    for (auto [name, id] :
         {std::pair{"statistics", ZRSceneStatistics}, std::pair{"help", ZRSceneHelp}, std::pair{"shop", ZRSceneShop}}) {
        SCOPED_TRACE(name);
        Manager::goScene(id);
        for (int i = 0; i < 40; ++i) {
            step();
            EXPECT_EQ(differing(), 0) << "frame " << i;
        }
        EXPECT_GE(still->stats().stillLayersShown, 1);
        EXPECT_EQ(still->stats().stillLayersRendered, 0) << "settled";
    }
}

}  // namespace
