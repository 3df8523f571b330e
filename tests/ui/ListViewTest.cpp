// List view: item placement, dragging, coasting after a flick, clamping and bouncing at the ends,
// drags that start on a button, item edits.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

using eng::Layout;
using eng::ListView;
using eng::Size;
using eng::Vec2;

namespace {
class ListViewTest : public ui::UiTest {
protected:
    /// A 300 x 400 list at (100, 100) with `count` items of 300 x 100.
    ListView* makeList(int count, Size itemSize = {300, 100}) {
        ListView* list = ListView::create();
        list->setContentSize({300, 400});
        list->setPosition(100, 100);
        for (int i = 0; i < count; ++i) {
            Layout* item = Layout::create();
            item->setContentSize(itemSize);
            item->setName("item" + std::to_string(i));
            list->pushBackCustomItem(item);
        }
        scene->addChild(list);
        step();  // the list's update starts with the next frame
        return list;
    }
};
}  // namespace

TEST_F(ListViewTest, StacksItemsFromTheTopWithMarginAndGravity) {
    ListView* list = makeList(3, {200, 100});
    list->setItemsMargin(10);
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 300)) << "centred by default, first item at the top";
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 190));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(50, 80));
    EXPECT_EQ(list->getInnerHeight(), 320);
    EXPECT_EQ(list->getMaxScrollOffset(), 0) << "shorter than the view: nothing to scroll";
    list->setGravity(ListView::Gravity::LEFT);
    EXPECT_EQ(list->getItem(0)->getPositionX(), 0);
    list->setGravity(ListView::Gravity::RIGHT);
    EXPECT_EQ(list->getItem(0)->getPositionX(), 100);

    // A centred-anchor item is placed by its box, not its anchor.
    auto* centred = eng::Widget::create();
    centred->setContentSize({100, 50});
    list->pushBackCustomItem(centred);
    EXPECT_EQ(centred->getBoundingBox().maxY(), 80 - 10);
    EXPECT_TRUE(list->isClippingEnabled());
}

TEST_F(ListViewTest, DraggingMovesTheContentWithTheFingerAndStopsAtTheEnds) {
    ListView* list = makeList(8);  // 800 of items in a 400 view
    ASSERT_EQ(list->getMaxScrollOffset(), 400);
    drag({250, 300}, {250, 350}, 10, /*release=*/false);
    EXPECT_FLOAT_EQ(list->getScrollOffset(), 50) << "the content follows the finger from the first unit";
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 350);
    EXPECT_TRUE(list->isScrolling());
    for (int i = 0; i < 10; ++i) {
        step();
        move({250, 350 + 100.0f * float(i + 1)});
    }
    EXPECT_EQ(list->getScrollOffset(), 400) << "clamped at the bottom end";
    step(10);  // the finger rests before letting go: no coasting
    up({250, 1350});
    step();
    EXPECT_EQ(list->getScrollOffset(), 400);
    EXPECT_FALSE(list->isScrolling());

    drag({250, 300}, {250, -700}, 10);
    step(120);
    EXPECT_EQ(list->getScrollOffset(), 0) << "clamped at the top end, also while coasting";
}

TEST_F(ListViewTest, AFlickCoastsAndSlowsDownUntilItStops) {
    ListView* list = makeList(40);    // 4000 of items: no end in reach
    drag({250, 200}, {250, 350}, 5);  // 30 units a frame: 1800 units a second
    float released = list->getScrollOffset();
    EXPECT_FLOAT_EQ(released, 150);
    std::vector<float> steps;
    float last = released;
    for (int i = 0; i < 240; ++i) {
        step();
        steps.push_back(list->getScrollOffset() - last);
        last = list->getScrollOffset();
    }
    EXPECT_GT(steps.front(), 20) << "it keeps going at the finger's speed";
    for (size_t i = 1; i < steps.size(); ++i) ASSERT_LE(steps[i], steps[i - 1]) << "slowing down, frame " << i;
    EXPECT_EQ(steps.back(), 0) << "it comes to rest";
    EXPECT_FALSE(list->isScrolling());
    EXPECT_GT(last, released + 300);
    EXPECT_LT(last, released + 1000);

    // A finger on a coasting list stops it where it is.
    drag({250, 200}, {250, 350}, 5);
    step(3);
    down({250, 250});
    float caught = list->getScrollOffset();
    step(10);
    EXPECT_EQ(list->getScrollOffset(), caught);
    up({250, 250});
}

TEST_F(ListViewTest, WithBounceTheListStretchesPastAnEndAndSpringsBack) {
    ListView* list = makeList(8);
    list->setBounceEnabled(true);
    drag({250, 300}, {250, 200}, 10, /*release=*/false);
    EXPECT_LT(list->getScrollOffset(), -30) << "pulled down past the top";
    EXPECT_GT(list->getScrollOffset(), -100) << "against resistance";
    step(10);
    up({250, 200});
    step(17);
    EXPECT_LT(list->getScrollOffset(), 0);
    step();
    EXPECT_EQ(list->getScrollOffset(), 0) << "springs back in 0.3 s";
    EXPECT_FALSE(list->isScrolling());
}

TEST_F(ListViewTest, ADragThatStartsOnAButtonCancelsItsPress) {
    ListView* list = makeList(8);
    auto* button = eng::Button::create();
    button->setContentSize({100, 50});
    button->ignoreContentAdaptWithSize(false);
    button->setPosition(150, 50);  // centre of item 1: world (250, 350)
    list->getItem(1)->addChild(button);
    ui::EventLog log;
    log.watch(button, "b");

    tap({250, 350});
    EXPECT_EQ(log.str(), "b began, b ended, b click");
    EXPECT_EQ(list->getScrollOffset(), 0);

    log.lines.clear();
    down({250, 350});
    move({250, 355});  // within the threshold: still a press
    up({250, 355});
    EXPECT_EQ(log.str(), "b began, b moved, b ended, b click");

    log.lines.clear();
    drag({250, 350}, {250, 380}, 3);
    EXPECT_EQ(log.str(), "b began, b moved, b cancelled") << "the drag takes the touch from the button";
    EXPECT_GT(list->getScrollOffset(), 25);
}

TEST_F(ListViewTest, ItemsScrolledOutOfViewCannotBeTapped) {
    ListView* list = makeList(8);
    auto* button = eng::Button::create();
    button->setContentSize({100, 50});
    button->ignoreContentAdaptWithSize(false);
    button->setPosition(150, 50);
    list->getItem(0)->addChild(button);  // world (250, 450)
    ui::EventLog log;
    log.watch(button, "b");
    list->setScrollOffset(200);  // item 0 is now above the view
    EXPECT_FALSE(button->isTouchableAt(button->convertToWorldSpace({50, 25})));
    tap(button->convertToWorldSpace({50, 25}));
    EXPECT_EQ(log.str(), "");
}

TEST_F(ListViewTest, InsertRemoveAndClear) {
    ListView* list = makeList(3, {300, 200});
    Layout* first = Layout::create();
    first->setContentSize({300, 100});
    list->insertCustomItem(first, 0);
    EXPECT_EQ(list->getIndex(first), 0);
    EXPECT_EQ(list->getItem(1)->getName(), "item0");
    EXPECT_EQ(list->getItems().size(), 4u);

    // Removing from the last down to the second, as the more-games list rebuilds its lines.
    list->setScrollOffset(list->getMaxScrollOffset());
    ASSERT_EQ(list->getScrollOffset(), 300);
    for (size_t i = list->getItemCount() - 1; i >= 1; --i) list->removeItem(i);
    EXPECT_EQ(list->getItemCount(), 1u);
    EXPECT_EQ(list->getItem(0), first);
    step();
    EXPECT_EQ(list->getScrollOffset(), 0) << "the offset stays in range when items go";

    list->removeItem(7);  // out of range: nothing
    EXPECT_EQ(list->getItemCount(), 1u);
    first->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 0u) << "an item taken out by hand is no longer an item";
    list->pushBackCustomItem(Layout::create());
    list->removeAllItems();
    EXPECT_EQ(list->getChildrenCount(), 0u);
}
