// Button pictures and sizes, the pressed and disabled looks, the title; image view and loading bar
// sizing; text content size.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/base/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

using eng::Button;
using eng::Size;
using eng::Widget;

namespace {
class ButtonTest : public ui::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ui::addFrame("btn_normal.png", 80, 30);
        ui::addFrame("btn_pressed.png", 80, 30);
        ui::addFrame("btn_disabled.png", 80, 30);
        ui::addFrame("btn_wide.png", 200, 50);
    }
    Button* makeButton(const std::string& pressed = "btn_pressed.png",
                       const std::string& disabled = "btn_disabled.png") {
        Button* b = Button::create("btn_normal.png", pressed, disabled, Widget::TextureResType::PLIST);
        b->setPosition(300, 300);
        scene->addChild(b);
        return b;
    }
};
}  // namespace

TEST_F(ButtonTest, TakesTheNormalPictureSizeUnlessASizeIsFixed) {
    Button* b = makeButton();
    EXPECT_EQ(b->getContentSize(), Size(80, 30));
    b->setContentSize({133, 133});
    EXPECT_EQ(b->getContentSize(), Size(80, 30)) << "adapting to the picture, a size is only recorded";
    b->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(b->getContentSize(), Size(133, 133));
    b->loadTextureNormal("btn_wide.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(b->getContentSize(), Size(133, 133)) << "a fixed size survives a new picture";
    b->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(b->getContentSize(), Size(200, 50));
}

TEST_F(ButtonTest, NineSliceFixesTheCurrentSizeAndTurningItOffRestoresAdapting) {
    Button* b = makeButton();
    b->setScale9Enabled(true);
    EXPECT_FALSE(b->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(b->getContentSize(), Size(80, 30));
    b->setContentSize({300, 60});
    EXPECT_EQ(b->getContentSize(), Size(300, 60));
    b->setScale9Enabled(false);
    EXPECT_TRUE(b->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(b->getContentSize(), Size(80, 30));
}

TEST_F(ButtonTest, AnEmptyButtonWithAFixedSizeIsStillTappable) {
    // The more-games list makes buttons whose icon has not been downloaded yet.
    ui::EventLog log;
    Button* b = Button::create();
    b->setContentSize({133, 133});
    b->setScale9Enabled(false);
    b->ignoreContentAdaptWithSize(false);
    b->setPosition(120, 147);
    scene->addChild(b);
    log.watch(b, "b");
    tap({60, 90});
    EXPECT_EQ(log.str(), "b began, b ended, b click");
    EXPECT_EQ(b->debugFrame(), std::nullopt);
}

TEST_F(ButtonTest, LooksFollowThePressAndTheEnabledState) {
    Button* b = makeButton();
    EXPECT_EQ(b->debugFrame(), "btn_normal.png");
    down({300, 300});
    EXPECT_EQ(b->debugFrame(), "btn_pressed.png");
    up({300, 300});
    EXPECT_EQ(b->debugFrame(), "btn_normal.png");
    b->setEnabled(false);
    EXPECT_EQ(b->debugFrame(), "btn_disabled.png");
    b->setEnabled(true);
    b->setBright(false);
    EXPECT_EQ(b->debugFrame(), "btn_disabled.png") << "not bright shows the disabled look";
    b->setBright(true);

    Button* plain = makeButton("", "");
    plain->setEnabled(false);
    EXPECT_EQ(plain->debugFrame(), "btn_normal.png") << "no disabled picture: the normal one stays";
}

TEST_F(ButtonTest, ChangingTheNormalPictureWhilePressedKeepsThePress) {
    // The home screen swaps the start button's picture when the press begins.
    ui::EventLog log;
    Button* b = makeButton("", "");
    log.watch(b, "b");
    b->addTouchEventListener([&](eng::Ref*, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::BEGAN) b->loadTextureNormal("btn_wide.png", Widget::TextureResType::PLIST);
        if (t == Widget::TouchEventType::ENDED) log.lines.push_back("ended");
    });
    tap({300, 300});
    EXPECT_EQ(log.str(), "ended, b click");
    EXPECT_EQ(b->debugFrame(), "btn_wide.png");
    EXPECT_EQ(b->getContentSize(), Size(200, 50));
}

TEST_F(ButtonTest, AMissingPictureIsReportedAndLeavesTheButtonEmpty) {
    Button* b = Button::create();
    EXPECT_FALSE(b->loadTextureNormal("no_such_frame.png", Widget::TextureResType::PLIST));
    EXPECT_FALSE(b->loadTextureNormal("no_such_file.png", Widget::TextureResType::LOCAL));
    EXPECT_EQ(b->getContentSize(), Size(0, 0));
    EXPECT_EQ(b->debugFrame(), std::nullopt);
}

TEST_F(ButtonTest, TitleTextIsKeptAndDumped) {
    Button* b = makeButton();
    EXPECT_EQ(b->debugText(), std::nullopt);
    b->setTitleText("Deal");
    b->setTitleFontSize(30);
    b->setTitleColor({10, 20, 30, 255});
    EXPECT_EQ(b->getTitleText(), "Deal");
    EXPECT_EQ(b->debugText(), "Deal");
    EXPECT_EQ(b->getTitleLabel()->getFontSize(), 30);
    EXPECT_EQ(b->getTitleLabel()->getTextColor(), eng::Color4B(10, 20, 30, 255));
}

TEST_F(ButtonTest, ImageViewAndLoadingBarSizeLikeAButton) {
    auto* view = eng::ImageView::create("btn_wide.png", Widget::TextureResType::PLIST);
    EXPECT_EQ(view->getContentSize(), Size(200, 50));
    view->setScale9Enabled(true);
    view->setContentSize({380, 50});  // the money bar follows its text
    EXPECT_EQ(view->getContentSize(), Size(380, 50));
    EXPECT_EQ(view->debugFrame(), "btn_wide.png");
    EXPECT_FALSE(view->isTouchEnabled());

    auto* bar = eng::LoadingBar::create("btn_wide.png", Widget::TextureResType::PLIST, 150);
    EXPECT_EQ(bar->getContentSize(), Size(200, 50));
    EXPECT_EQ(bar->getPercent(), 100) << "clamped";
    bar->setPercent(-3);
    EXPECT_EQ(bar->getPercent(), 0);
    eng::HasPercentage* asPercentage = bar;
    asPercentage->setPercentage(25);
    EXPECT_EQ(bar->filledRect(), eng::Rect(0, 0, 50, 50));
    bar->setDirection(eng::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->filledRect(), eng::Rect(150, 0, 50, 50));
}

TEST_F(ButtonTest, TextSizeFollowsTheString) {
    eng::FileUtils::getInstance().addSearchPath("res/fonts");
    eng::Text* t = eng::Text::create("7/17", "aparajb.ttf", 40);
    ASSERT_NE(t, nullptr);
    ASSERT_GT(t->getContentSize().width, 0) << "the game font is in res/fonts";
    float shortWidth = t->getContentSize().width;
    t->setString("Do you use $1,000 to buy insurance?");
    EXPECT_GT(t->getContentSize().width, shortWidth);
    EXPECT_EQ(t->getContentSize(), t->getLabel()->getContentSize());
    EXPECT_EQ(t->debugText(), "Do you use $1,000 to buy insurance?");

    t->setTextAreaSize({200, 0});
    EXPECT_GT(t->getLabel()->getStringNumLines(), 1);
    EXPECT_EQ(t->getContentSize().width, 200);
    EXPECT_FALSE(t->isTouchEnabled());
}
