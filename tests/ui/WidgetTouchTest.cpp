// Widget touch rules: hit testing in the widget's own space, cancel on release outside, enabled and
// visibility, swallowing, listeners surviving removal, clipping ancestors.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using eng::Button;
using eng::Vec2;
using eng::Widget;

namespace {
Widget* makeWidget(eng::Node* parent, Vec2 pos, eng::Size size, Vec2 anchor = {0.5f, 0.5f}) {
    Widget* w = Widget::create();
    w->setContentSize(size);
    w->setAnchorPoint(anchor);
    w->setPosition(pos);
    w->setTouchEnabled(true);
    parent->addChild(w);
    return w;
}
}  // namespace

using WidgetTouchTest = ui::UiTest;

TEST_F(WidgetTouchTest, HitTestFollowsRotationAndMirroring) {
    struct Case {
        const char* what;
        float rotation, scaleX, scaleY;
        Vec2 anchor;
        Vec2 point;
        bool hit;
    };
    // A 100 x 40 widget at (400, 300).
    const Case cases[] = {
        {"plain, inside the long side", 0, 1, 1, {0.5f, 0.5f}, {440, 300}, true},
        {"plain, above it", 0, 1, 1, {0.5f, 0.5f}, {400, 330}, false},
        {"turned 90: the long side is vertical", 90, 1, 1, {0.5f, 0.5f}, {400, 340}, true},
        {"turned 90: the old long side misses", 90, 1, 1, {0.5f, 0.5f}, {440, 300}, false},
        {"turned 45: corner of the box misses", 45, 1, 1, {0.5f, 0.5f}, {445, 330}, false},
        {"mirrored in x about a left anchor: left of it", 0, -1, 1, {0, 0}, {350, 320}, true},
        {"mirrored in x about a left anchor: right of it", 0, -1, 1, {0, 0}, {450, 320}, false},
        {"mirrored in y about a bottom anchor: below", 0, 1, -1, {0.5f, 0}, {400, 280}, true},
        {"mirrored in y about a bottom anchor: above", 0, 1, -1, {0.5f, 0}, {400, 320}, false},
        {"scaled 2x: beyond the unscaled edge", 0, 2, 2, {0.5f, 0.5f}, {490, 300}, true},
        {"edge counts as inside", 0, 1, 1, {0.5f, 0.5f}, {450, 320}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::EventLog log;
        Widget* w = makeWidget(scene, {400, 300}, {100, 40}, c.anchor);
        w->setRotation(c.rotation);
        w->setScale(c.scaleX, c.scaleY);
        log.watch(w, "w");
        EXPECT_EQ(w->hitTest(c.point), c.hit);
        tap(c.point);
        EXPECT_EQ(log.str(), c.hit ? "w began, w ended, w click" : "");
        w->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, HitTestUnderATransformedParent) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(200, 200);
    parent->setScale(-2, 2);  // mirrored and doubled: children to the left of the parent
    parent->setRotation(0);
    scene->addChild(parent);
    Widget* w = makeWidget(parent, {50, 0}, {20, 20});  // world centre (100, 200), 40 x 40
    EXPECT_TRUE(w->hitTest({100, 200}));
    EXPECT_TRUE(w->hitTest({119, 219}));
    EXPECT_FALSE(w->hitTest({300, 200}));
}

TEST_F(WidgetTouchTest, ReleaseOutsideCancelsAndMovingBackRestoresTheHighlight) {
    ui::EventLog log;
    Widget* w = makeWidget(scene, {400, 300}, {100, 40});
    log.watch(w, "w");
    down({400, 300});
    EXPECT_TRUE(w->isHighlighted());
    move({600, 300});
    EXPECT_FALSE(w->isHighlighted()) << "a finger that slides off shows the normal look";
    move({410, 300});
    EXPECT_TRUE(w->isHighlighted());
    move({600, 300});
    up({600, 300});
    EXPECT_FALSE(w->isHighlighted());
    EXPECT_EQ(log.str(), "w began, w moved, w moved, w moved, w cancelled");

    log.lines.clear();
    down({600, 300});
    move({400, 300});
    up({400, 300});
    EXPECT_EQ(log.str(), "") << "a touch that began outside is not the widget's";
}

TEST_F(WidgetTouchTest, ADisabledWidgetIgnoresTouchesAndLetsThemThrough) {
    ui::EventLog log;
    Widget* below = makeWidget(scene, {400, 300}, {100, 40});
    Widget* above = makeWidget(scene, {400, 300}, {100, 40});
    log.watch(below, "below");
    log.watch(above, "above");
    above->setEnabled(false);
    EXPECT_EQ(above->debugEnabled(), std::optional<bool>(false));
    tap({400, 300});
    EXPECT_EQ(log.str(), "below began, below ended, below click");
}

TEST_F(WidgetTouchTest, BecomingDisabledHiddenOrRemovedWhilePressedCancelsTheRelease) {
    struct Case {
        const char* what;
        void (*change)(Widget*);
    };
    const Case cases[] = {
        {"disabled", [](Widget* w) { w->setEnabled(false); }},
        {"hidden", [](Widget* w) { w->setVisible(false); }},
        {"parent hidden", [](Widget* w) { w->getParent()->setVisible(false); }},
        {"touch disabled", [](Widget* w) { w->setTouchEnabled(false); }},
        {"taken out of the scene", [](Widget* w) { w->getParent()->removeFromParent(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::EventLog log;
        eng::Node* holder = eng::Node::create();
        scene->addChild(holder);
        Widget* w = makeWidget(holder, {400, 300}, {100, 40});
        log.watch(w, "w");
        down({400, 300});
        c.change(w);
        up({400, 300});
        EXPECT_EQ(log.str(), "w began, w cancelled");
        EXPECT_FALSE(w->isHighlighted());
        holder->removeFromParent();
    }
}

TEST_F(WidgetTouchTest, HiddenAncestorsHideTheWidgetFromTouches) {
    ui::EventLog log;
    eng::Node* group = eng::Node::create();
    scene->addChild(group);
    Widget* w = makeWidget(group, {400, 300}, {100, 40});
    log.watch(w, "w");
    group->setVisible(false);
    tap({400, 300});
    group->setVisible(true);
    tap({400, 300});
    EXPECT_EQ(log.str(), "w began, w ended, w click");
}

TEST_F(WidgetTouchTest, AButtonOverAButtonSwallowsUnlessToldNotTo) {
    ui::EventLog log;
    Button* below = Button::create();
    Button* above = Button::create();
    for (Button* b : {below, above}) {
        b->setContentSize({120, 60});
        b->ignoreContentAdaptWithSize(false);
        b->setPosition(500, 400);
        scene->addChild(b);
    }
    log.watch(below, "below");
    log.watch(above, "above");
    EXPECT_TRUE(above->isSwallowTouches());
    tap({500, 400});
    EXPECT_EQ(log.str(), "above began, above ended, above click");

    log.lines.clear();
    above->setSwallowTouches(false);
    tap({500, 400});
    EXPECT_EQ(log.str(), "above began, below began, above ended, above click, below ended, below click");

    log.lines.clear();
    above->setSwallowTouches(true);
    above->setLocalZOrder(-1);  // now drawn below: the other one hears first
    tap({500, 400});
    EXPECT_EQ(log.str(), "below began, below ended, below click");
}

TEST_F(WidgetTouchTest, TouchesKeepWorkingAfterRemovalAndReAdding) {
    ui::EventLog log;
    Widget* w = makeWidget(scene, {400, 300}, {100, 40});
    log.watch(w, "w");
    eng::RefPtr<Widget> keep(w);
    w->removeFromParent();  // with cleanup: its listener goes
    tap({400, 300});
    scene->addChild(w);
    tap({400, 300});
    w->setTouchEnabled(false);
    tap({400, 300});
    w->setTouchEnabled(true);
    tap({400, 300});
    EXPECT_EQ(log.str(), "w began, w ended, w click, w began, w ended, w click");
}

TEST_F(WidgetTouchTest, AClippingAncestorCutsTheTouchableArea) {
    ui::EventLog log;
    eng::Layout* clip = eng::Layout::create();
    clip->setContentSize({200, 100});
    clip->setPosition(100, 100);
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    Widget* w = makeWidget(clip, {200, 50}, {100, 40});  // half of it sticks out on the right
    log.watch(w, "w");
    tap({320, 150});  // outside the clip, inside the widget
    EXPECT_EQ(log.str(), "");
    tap({280, 150});
    EXPECT_EQ(log.str(), "w began, w ended, w click");
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveTheWidget) {
    Widget* w = makeWidget(scene, {400, 300}, {100, 40});
    int ended = 0;
    w->addTouchEventListener([&](eng::Ref* sender, Widget::TouchEventType t) {
        if (t == Widget::TouchEventType::ENDED) {
            ++ended;
            static_cast<Widget*>(sender)->removeFromParent();
        }
    });
    tap({400, 300});
    step();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
