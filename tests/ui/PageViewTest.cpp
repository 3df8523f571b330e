// Page view: page placement, where a release settles (distance and flick speed), scrollToPage timing,
// page edits, drags that start on a button.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"

using eng::Layout;
using eng::PageView;
using eng::Vec2;

namespace {
class PageViewTest : public ui::UiTest {
protected:
    /// A 700 x 400 view at (290, 100) with `count` pages "page1", "page2", ...
    PageView* makePages(int count) {
        PageView* view = PageView::create();
        view->setContentSize({700, 400});
        view->setPosition(290, 100);
        for (int i = 1; i <= count; ++i) {
            Layout* page = Layout::create();
            page->setName("page" + std::to_string(i));
            view->addPage(page);
        }
        scene->addChild(view);
        step();
        return view;
    }
    static float worldX(PageView* view, int page) {
        eng::Node* p = view->getChildByName("page" + std::to_string(page));
        return view->convertToWorldSpace(p->getPosition()).x;
    }
};
}  // namespace

TEST_F(PageViewTest, PagesAreChildrenSideBySideAndTakeTheViewSize) {
    PageView* view = makePages(4);
    EXPECT_EQ(view->getPageCount(), 4u);
    EXPECT_EQ(view->getPage(1)->getContentSize(), eng::Size(700, 400));
    EXPECT_EQ(worldX(view, 1), 290);
    EXPECT_EQ(worldX(view, 2), 990);
    view->setCurrentPageIndex(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2u);
    EXPECT_EQ(worldX(view, 3), 290) << "the page in view sits where the view starts";
    EXPECT_EQ(worldX(view, 1), 290 - 1400);
    view->setCurrentPageIndex(9);
    EXPECT_EQ(view->getCurrentPageIndex(), 3u) << "clamped";
    EXPECT_TRUE(view->isClippingEnabled());
}

TEST_F(PageViewTest, AReleaseSettlesByDistanceOrByFlickSpeed) {
    struct Case {
        const char* what;
        int startPage;
        float dx;    // finger movement, negative = to the left (towards the next page)
        int frames;  // one move per frame
        int expected;
    };
    const Case cases[] = {
        {"slow drag less than half: back", 0, -280, 80, 0},
        {"slow drag more than half: next", 0, -420, 80, 1},
        {"slow drag right past half: previous", 2, 400, 80, 1},
        {"fast flick a fifth of the way: next", 0, -140, 4, 1},
        {"fast flick right: previous", 1, 140, 4, 0},
        {"fast flick past the last page: stays", 3, -140, 4, 3},
        {"drag right on the first page: stays", 0, 300, 80, 0},
        {"a move under the drag threshold is a tap", 1, -8, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageView* view = makePages(4);
        view->setCurrentPageIndex(size_t(c.startPage));
        int turns = 0;
        view->addEventListener([&](eng::Ref*, PageView::EventType) { ++turns; });
        drag({640, 300}, {640 + c.dx, 300}, c.frames);
        EXPECT_EQ(view->getCurrentPageIndex(), size_t(c.expected)) << "decided at the release";
        EXPECT_EQ(turns, c.expected == c.startPage ? 0 : 1);
        step(18);
        EXPECT_EQ(view->getScrollOffset(), 700.0f * float(c.expected)) << "settled within 0.3 s";
        EXPECT_FALSE(view->isScrolling());
        view->removeFromParent();
    }
}

TEST_F(PageViewTest, ThePagesFollowTheFingerWhileDragging) {
    PageView* view = makePages(3);
    drag({900, 300}, {700, 300}, 10, /*release=*/false);
    EXPECT_FLOAT_EQ(view->getScrollOffset(), 200);
    EXPECT_FLOAT_EQ(worldX(view, 2), 990 - 200);
    EXPECT_EQ(view->getCurrentPageIndex(), 0u) << "the index changes only at the release";
    up({700, 300});
}

TEST_F(PageViewTest, ScrollToPageTakesThreeTenthsOfASecondAndSlowsDown) {
    PageView* view = makePages(4);
    std::vector<size_t> turns;
    view->addEventListener([&](eng::Ref* sender, PageView::EventType) {
        turns.push_back(static_cast<PageView*>(sender)->getCurrentPageIndex());
    });
    view->scrollToPage(2);
    EXPECT_EQ(view->getCurrentPageIndex(), 2u) << "the index changes at once";
    EXPECT_EQ(turns, std::vector<size_t>{2});
    EXPECT_EQ(view->getScrollOffset(), 0);
    step(9);
    float half = view->getScrollOffset();
    EXPECT_GT(half, 700) << "past the middle distance at half time: it slows down towards the end";
    EXPECT_LT(half, 1400);
    step(8);
    EXPECT_LT(view->getScrollOffset(), 1400);
    EXPECT_TRUE(view->isScrolling());
    step();
    EXPECT_EQ(view->getScrollOffset(), 1400) << "lands exactly on the 18th frame";
    EXPECT_FALSE(view->isScrolling());

    // Sent elsewhere while moving, it turns from where it is.
    view->scrollToPage(0);
    step(5);
    view->scrollToPage(3);
    EXPECT_EQ(turns, (std::vector<size_t>{2, 0, 3}));
    step(18);
    EXPECT_EQ(view->getScrollOffset(), 2100);

    // A tap that catches the row half-way lets it finish on its page.
    view->scrollToPage(1);
    step(5);
    tap({640, 300});
    step(18);
    EXPECT_EQ(view->getScrollOffset(), 700);
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
}

TEST_F(PageViewTest, AddingAndRemovingPagesKeepsThePageInView) {
    PageView* view = makePages(3);
    view->setCurrentPageIndex(1);
    Layout* intro = Layout::create();
    intro->setName("intro");
    view->insertPage(intro, 0);
    EXPECT_EQ(view->getCurrentPageIndex(), 2u);
    EXPECT_EQ(view->getPage(view->getCurrentPageIndex())->getName(), "page2");
    view->removePageAtIndex(0);
    EXPECT_EQ(view->getPage(view->getCurrentPageIndex())->getName(), "page2");
    view->removePage(view->getPage(1));  // the page in view goes: the next one takes its place
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
    EXPECT_EQ(view->getPageCount(), 2u);
    EXPECT_EQ(worldX(view, 3), 290);
    view->removePageAtIndex(1);  // the last one goes: the one before it shows
    EXPECT_EQ(view->getCurrentPageIndex(), 0u);
    EXPECT_EQ(worldX(view, 1), 290);
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0u);
    view->scrollToPage(1);  // nothing to show: nothing happens
    EXPECT_EQ(view->getCurrentPageIndex(), 0u);
}

TEST_F(PageViewTest, ADragOnAButtonInAPageTurnsThePageInstead) {
    PageView* view = makePages(2);
    auto* button = eng::Button::create();
    button->setContentSize({200, 100});
    button->ignoreContentAdaptWithSize(false);
    button->setPosition(350, 200);  // world (640, 300)
    view->getPage(0)->addChild(button);
    ui::EventLog log;
    log.watch(button, "b");
    tap({640, 300});
    EXPECT_EQ(log.str(), "b began, b ended, b click");
    log.lines.clear();
    drag({640, 300}, {500, 300}, 4);
    EXPECT_EQ(log.str(), "b began, b cancelled");
    EXPECT_EQ(view->getCurrentPageIndex(), 1u);
}
