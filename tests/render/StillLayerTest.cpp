// Still layers on the offscreen renderer: a subtree shown from its picture must look as it does
// drawn directly (translucent content over what lies outside the layer, a clip inside, show-all
// scales), must render again after any change inside or above it, and a clean one costs one draw.
#include <functional>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "support/FrameDifference.h"
#include "support/RenderFixture.h"

using namespace eng;

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class StillLayerTest : public rt::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        direct = SdlRenderer::createOffscreen(1280, 720);
        ASSERT_TRUE(direct);
        direct->setStillLayersEnabled(false);
        ASSERT_TRUE(renderer->stillLayersEnabled());
        build();
    }
    void TearDown() override {
        direct.reset();
        RenderTest::TearDown();
    }

    // A picture behind the layer, and the layer: an opaque panel, a translucent sprite, a
    // translucent fill, a caption, and a clipped box whose child reaches out of it; a turned sprite
    // over it all.
    void build() {
        Sprite* back = Sprite::createWithTexture(texture(rt::gradientImage(64, 64, 255), "back"));
        back->setAnchorPoint({0, 0});
        back->setScale(20, 11.25f);
        scene->addChild(back);

        layer = Node::create();
        layer->setStillLayer(true);
        layer->setPosition(100, 80);
        scene->addChild(layer);

        Sprite* panel = Sprite::createWithTexture(texture(rt::gradientImage(300, 120, 255), "panel"));
        panel->setAnchorPoint({0, 0});
        layer->addChild(panel);
        glass = Sprite::createWithTexture(texture(rt::gradientImage(90, 70, 140), "glass"));
        glass->setPosition(420, 300);
        layer->addChild(glass);
        Sprite* turned = Sprite::createWithTexture(texture(rt::gradientImage(80, 50, 200), "turned"));
        turned->setPosition(700, 200);
        turned->setRotation(23);
        turned->setOpacity(180);
        // Outside the layer: the compositor's copies of turned quads may land a pixel off SDL's
        // own drawing of them, which the layer records when a change makes them new.
        scene->addChild(turned);
        layer->addChild(LayerColor::create({40, 200, 90, 100}, 260, 90));
        caption = Label::createWithTTF("Bet 250", kFont, 30);
        caption->setPosition(150, 60);
        caption->setColor({255, 230, 120});
        layer->addChild(caption);
        note = Text::create("Stand", kFont, 22);  // a widget drawing a label of its own, not a child
        note->setPosition(600, 500);
        layer->addChild(note);

        Node* clip = Node::create();
        clip->setContentSize({120, 80});
        clip->setPosition(800, 420);
        clip->setClippingEnabled(true);
        Sprite* inside = Sprite::createWithTexture(texture(rt::gradientImage(100, 100, 170), "inside"));
        inside->setPosition(110, 70);  // mostly outside the clip
        clip->addChild(inside);
        layer->addChild(clip);
    }

    // One frame with each renderer; the differences between them.
    rt::Difference drawBoth(SdlRenderer& still, SdlRenderer& plain, int tolerance = 3) {
        still.renderScene(*Director::getInstance());
        plain.renderScene(*Director::getInstance());
        return rt::compareFrames(*still.readPixels(), *plain.readPixels(), tolerance);
    }
    rt::Difference drawBoth() { return drawBoth(*renderer, *direct); }

    std::unique_ptr<SdlRenderer> direct;
    Node* layer = nullptr;
    Sprite* glass = nullptr;
    Label* caption = nullptr;
    Text* note = nullptr;
};

TEST_F(StillLayerTest, ShowsTheSamePixelsAsDrawingDirectlyAtEveryScale) {
    for (Size size : {Size{1280, 720}, Size{1024, 768}, Size{1440, 720}, Size{853, 480}}) {
        for (bool compositing : {true, false}) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " compositing " << compositing);
            auto still = SdlRenderer::createOffscreen(int(size.width), int(size.height));
            auto plain = SdlRenderer::createOffscreen(int(size.width), int(size.height));
            still->setSoftwareCompositing(compositing);
            plain->setSoftwareCompositing(compositing);
            plain->setStillLayersEnabled(false);
            // The compositor's first frames are SDL's; its later ones compose copies, a step of
            // rounding off SDL's own scaling. The layer records in a frame like the ones it is
            // compared with.
            layer->setStillLayer(false);
            for (int i = 0; i < 2; ++i) drawBoth(*still, *plain);
            layer->setStillLayer(true);
            for (int i = 0; i < 3; ++i) {
                const rt::Difference d = drawBoth(*still, *plain);
                EXPECT_EQ(d.over, 0) << "frame " << i << ", worst " << d.worst;
                EXPECT_EQ(still->stats().stillLayersRendered, i == 0 ? 1 : 0) << "frame " << i;
                EXPECT_EQ(still->stats().stillLayersShown, i == 0 ? 0 : 1) << "frame " << i;
            }
        }
    }
}

TEST_F(StillLayerTest, ACleanLayerIsOneDrawCall) {
    drawBoth();
    const int directCalls = direct->stats().drawCalls;
    EXPECT_GT(directCalls, 4);
    drawBoth();
    // The background, the layer's picture and the turned sprite over them.
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().stillLayersShown, 1);
    EXPECT_EQ(renderer->stats().stillLayersRendered, 0);
}

TEST_F(StillLayerTest, EveryKindOfChangeRendersItAgain) {
    Texture2D* other = texture(rt::gradientImage(40, 90, 230), "other");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"position", [&] { glass->setPosition(430, 290); }},
        {"scale", [&] { glass->setScale(1.5f); }},
        {"rotation", [&] { glass->setRotation(40); }},
        {"anchor",
         [&] {
             glass->setAnchorPoint({0, 1});
         }},
        {"opacity", [&] { glass->setOpacity(60); }},
        {"colour",
         [&] {
             glass->setColor({255, 0, 0});
         }},
        {"frame", [&] { glass->setTexture(other); }},
        {"text", [&] { caption->setString("Bet 5000"); }},
        {"text colour",
         [&] {
             caption->setTextColor({0, 255, 255, 255});
         }},
        {"hidden", [&] { glass->setVisible(false); }},
        {"shown again", [&] { glass->setVisible(true); }},
        {"child added",
         [&] {
             glass->addChild(LayerColor::create({255, 255, 255, 200}, 30, 30));
         }},
        {"child removed", [&] { glass->removeAllChildren(); }},
        {"reordered", [&] { caption->setLocalZOrder(-5); }},  // under the panel
        {"layer moved", [&] { layer->setPosition(140, 60); }},
        {"layer faded", [&] { layer->setOpacity(128); }},
        {"ancestor tinted",
         [&] {
             scene->setColor({200, 255, 200});
         }},
    };
    drawBoth();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        const Image before = *renderer->readPixels();
        change();
        const rt::Difference d = drawBoth();
        EXPECT_EQ(d.over, 0) << "worst " << d.worst;
        EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
        EXPECT_GT(rt::compareFrames(before, *renderer->readPixels(), 0).over, 0) << "the change shows";
        drawBoth();
        EXPECT_EQ(renderer->stats().stillLayersRendered, 0) << "clean again";
    }
}

TEST_F(StillLayerTest, SettingWhatIsAlreadySetKeepsItClean) {
    drawBoth();
    glass->setPosition(glass->getPosition());
    glass->setOpacity(glass->getOpacity());
    caption->setString(caption->getString());
    layer->setVisible(true);
    drawBoth();
    EXPECT_EQ(renderer->stats().stillLayersRendered, 0);
}

TEST_F(StillLayerTest, AnActionInsideRendersItEachFrameItRuns) {
    drawBoth();
    glass->runAction(MoveBy::create(2 * kStep, {20, 0}));
    for (int i = 0; i < 2; ++i) {
        step();
        EXPECT_EQ(drawBoth().over, 0);
        EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
    }
    step();
    drawBoth();
    EXPECT_EQ(renderer->stats().stillLayersRendered, 0);
}

TEST_F(StillLayerTest, ChildrenKeptOutsideAreDrawnLiveOverThePicture) {
    // Cards dealt on the felt: the last child, over the panel, outside the picture.
    Sprite* card = Sprite::createWithTexture(texture(rt::gradientImage(60, 80, 210), "card"));
    card->setPosition(120, 60);
    card->setOutsideStillLayer(true);
    layer->addChild(card, 5);
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(drawBoth().over, 0);
    for (int i = 0; i < 3; ++i) {
        card->setPosition(card->getPositionX() + 7, 60);
        card->setOpacity(uint8_t(250 - 40 * i));
        EXPECT_EQ(drawBoth().over, 0);
        EXPECT_EQ(renderer->stats().stillLayersRendered, 0) << "the picture stays";
        EXPECT_EQ(renderer->stats().stillLayersShown, 1);
    }
    glass->setOpacity(30);  // inside: the picture is made again, the card still over it
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
}

TEST_F(StillLayerTest, ALayerChangingEveryFrameIsDrawnDirectlyUntilItHoldsStill) {
    drawBoth();
    drawBoth();
    std::vector<int> recorded, shown;
    for (int i = 0; i < 8; ++i) {
        caption->setString("$" + std::to_string(1000 + i));  // a counter rolling
        EXPECT_EQ(drawBoth().over, 0) << "frame " << i;
        recorded.push_back(renderer->stats().stillLayersRendered);
        shown.push_back(renderer->stats().stillLayersShown);
    }
    const int busy = SdlRenderer::kBusyAfterFrames;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(recorded[size_t(i)], i < busy ? 1 : 0) << "frame " << i;
        EXPECT_EQ(shown[size_t(i)], 0) << "frame " << i;
    }
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1) << "still for a frame: recorded again";
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersShown, 1);
}

TEST_F(StillLayerTest, LostRenderTargetsRenderAgain) {
    drawBoth();
    drawBoth();
    renderer->renderTargetsLost();
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
}

TEST_F(StillLayerTest, ANestedLayerIsDrawnInsideTheOuterOne) {
    glass->setStillLayer(true);
    drawBoth();
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1) << "the inner one draws directly while the outer records";
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersShown, 1);
    glass->setOpacity(90);  // dirties both
    EXPECT_EQ(drawBoth().over, 0);
    EXPECT_EQ(renderer->stats().stillLayersRendered, 1);
}

TEST_F(StillLayerTest, PicturesOfLayersNoLongerDrawnAreDropped) {
    drawBoth();
    EXPECT_EQ(renderer->stillLayerCount(), 1u);
    layer->setVisible(false);
    for (uint64_t i = 0; i <= SdlRenderer::kLayerKeepFrames + 1; ++i) render();
    EXPECT_EQ(renderer->stillLayerCount(), 0u);
    layer->setVisible(true);
    EXPECT_EQ(drawBoth().over, 0);
}

TEST_F(StillLayerTest, TheIdleFrameQuestionIsYesOnlyWhenNothingChanged) {
    step();
    uint64_t seen = Node::contentRevision();
    EXPECT_FALSE(Director::hasVisibleChangesSince(seen));
    step(10);  // frames with nothing running
    glass->setPosition(glass->getPosition());
    EXPECT_FALSE(Director::hasVisibleChangesSince(seen));
    // A light that turns for ever inside a hidden panel changes nothing on the screen.
    Node* hidden = Node::create();
    hidden->setVisible(false);
    Sprite* light = Sprite::createWithTexture(texture(rt::gradientImage(20, 20, 255), "light"));
    hidden->addChild(light);
    layer->addChild(hidden);
    drawBoth();
    seen = Node::contentRevision();
    light->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    step(5);
    EXPECT_FALSE(Director::hasVisibleChangesSince(seen));
    drawBoth();
    EXPECT_EQ(renderer->stats().stillLayersShown, 1) << "nor in the layer's picture";

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a setter", [&] { caption->setString("Win"); }},
        {"an action",
         [&] {
             glass->runAction(FadeTo::create(kStep, 10));
             step();
         }},
        {"a child removed", [&] { layer->removeChild(caption); }},
        {"a scene change", [&] { show(Scene::create()); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        EXPECT_TRUE(Director::hasVisibleChangesSince(seen));
        seen = Node::contentRevision();
        step(3);
        EXPECT_FALSE(Director::hasVisibleChangesSince(seen));
    }
}

}  // namespace
