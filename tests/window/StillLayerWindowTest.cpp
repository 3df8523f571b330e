// Still layers on the accelerated renderer of a real (hidden) window: the picture in a render
// target shows what drawing directly shows, translucent content and a clip included, at scale 1
// and letterboxed after the window changes size, and again after the targets are lost.
#include <SDL.h>
#include <gtest/gtest.h>

#include "XvfbDisplay.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/gfx/Texture2D.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/FrameDifference.h"

using namespace eng;

namespace {

class StillLayerWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display = new windowtest::XvfbDisplay(); }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
    }
    void SetUp() override {
        if (!display->available()) GTEST_SKIP() << "no X display and Xvfb could not be started";
        renderer = SdlRenderer::createWithHiddenWindow(1280, 720, true);
        if (!renderer || renderer->kind() != SdlRenderer::Kind::Accelerated)
            GTEST_SKIP() << "no accelerated renderer on this display";
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto sprite = [&](const char* name, int w, int h, uint8_t alpha) {
            textures.emplace_back(Texture2D::createWithImage(rt::gradientImage(w, h, alpha), name));
            return Sprite::createWithTexture(textures.back().get());
        };
        Sprite* back = sprite("back", 64, 64, 255);
        back->setAnchorPoint({0, 0});
        back->setScale(20, 11.25f);
        scene->addChild(back);
        layer = Node::create();
        layer->setStillLayer(true);
        layer->setPosition(100, 80);
        scene->addChild(layer);
        glass = sprite("glass", 90, 70, 140);
        glass->setPosition(420, 300);
        layer->addChild(glass);
        layer->addChild(LayerColor::create({40, 200, 90, 100}, 260, 90));
        Label* caption = Label::createWithTTF("Bet 250", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 30);
        caption->setPosition(150, 60);
        layer->addChild(caption);
        Node* clip = Node::create();
        clip->setContentSize({120, 80});
        clip->setPosition(800, 420);
        clip->setClippingEnabled(true);
        Sprite* inside = sprite("inside", 100, 100, 170);
        inside->setPosition(110, 70);
        clip->addChild(inside);
        layer->addChild(clip);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        renderer.reset();
        textures.clear();
    }
    // The frame from the layer's picture against the same frame drawn directly (which drops the
    // picture: the next frame records it again).
    long againstDirect() {
        renderer->renderScene(*Director::getInstance());
        EXPECT_EQ(renderer->stats().stillLayersShown, 1);
        const Image still = *renderer->readPixels();
        renderer->setStillLayersEnabled(false);
        renderer->renderScene(*Director::getInstance());
        const Image plain = *renderer->readPixels();
        renderer->setStillLayersEnabled(true);
        return rt::compareFrames(still, plain, 3).over;
    }

    static windowtest::XvfbDisplay* display;
    std::unique_ptr<SdlRenderer> renderer;
    std::vector<RefPtr<Texture2D>> textures;
    Node* layer = nullptr;
    Sprite* glass = nullptr;
};
windowtest::XvfbDisplay* StillLayerWindowTest::display = nullptr;

TEST_F(StillLayerWindowTest, ThePictureInARenderTargetMatchesDrawingDirectly) {
    renderer->renderScene(*Director::getInstance());
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
    renderer->renderScene(*Director::getInstance());
    EXPECT_EQ(renderer->stats().drawCalls, 2);  // the background and the picture
    EXPECT_EQ(againstDirect(), 0);
    renderer->renderScene(*Director::getInstance());
    // Made again in the same texture, cleared where the last picture was.
    glass->setPosition(900, 120);
    renderer->renderScene(*Director::getInstance());
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
    EXPECT_EQ(againstDirect(), 0);
    renderer->renderScene(*Director::getInstance());

    // Letterboxed at 0.8 after a resize: the picture is made again at the new size.
    SDL_SetWindowSize(SDL_RenderGetWindow(renderer->sdlRenderer()), 1024, 768);
    SDL_PumpEvents();
    ASSERT_EQ(renderer->outputSize(), (Size{1024, 768}));
    renderer->renderScene(*Director::getInstance());
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
    EXPECT_EQ(againstDirect(), 0);

    renderer->renderTargetsLost();
    renderer->renderScene(*Director::getInstance());
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
    EXPECT_EQ(againstDirect(), 0);
}

}  // namespace
