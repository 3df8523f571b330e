// PageView: a horizontal row of pages (its children), one in view at a time. Dragging moves the pages
// with the finger; on release the view settles on the nearest page, or on the next one in the drag's
// direction after a fast flick. Pages are direct children, so a page's position (converted to world
// space through the view) tells where it is on screen while scrolling.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/ScrollLayout.h"

namespace eng {

class PageView : public ScrollLayout {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static PageView* create();
    bool init() override;
    const char* typeName() const override { return "PageView"; }

    // ---- pages ------------------------------------------------------------------------------
    /// Appends a page (added as a child). A Layout page is given the view's size.
    void addPage(Node* page);
    /// Inserts at `index` (clamped to the end).
    void insertPage(Node* page, size_t index);
    /// Removes (with cleanup); the current index stays on the same page where it can.
    void removePage(Node* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    std::vector<Node*> getPages() const;
    Node* getPage(size_t index) const;
    size_t getPageCount() const { return pages_.size(); }

    // ---- paging -----------------------------------------------------------------------------
    /// The page the view rests on or is heading for; it changes when a drag is released, not during it.
    size_t getCurrentPageIndex() const { return current_; }
    /// Shows page `index` at once (clamped).
    void setCurrentPageIndex(size_t index);
    /// Scrolls to page `index` (clamped) over getAutoScrollDuration(), slowing down towards the end;
    /// the current index changes at once.
    void scrollToPage(size_t index);
    /// Seconds a settle or scrollToPage takes; default 0.3.
    void setAutoScrollDuration(float seconds) { duration_ = seconds; }
    float getAutoScrollDuration() const { return duration_; }
    /// Release speed (units per second) above which the view turns to the next page; default 600.
    void setFlickSpeed(float speed) { flickSpeed_ = speed; }
    float getFlickSpeed() const { return flickSpeed_; }
    /// Called with TURNING each time the current page index changes.
    void addEventListener(PageCallback callback) { callback_ = std::move(callback); }

    /// How far the row is scrolled: page i is in view at i x the view's width.
    float getScrollOffset() const { return offset_; }
    bool isScrolling() const { return isDragging() || animating_; }
    /// Places the pages for the current offset (done every frame and after each change).
    void doLayout();

    PageView();

protected:
    void onSizeChanged() override;
    void onTouchDown() override;
    void onDragged(Vec2 delta) override;
    void onDragReleased(Vec2 velocity) override;
    void onTapReleased() override;
    void step(float dt) override;

private:
    void pruneItems();
    float maxOffset() const;
    void setCurrent(size_t index);

    std::vector<RefPtr<Node>> pages_;
    size_t current_ = 0;
    float offset_ = 0;
    float duration_ = 0.3f;
    float flickSpeed_ = 600.0f;
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
    PageCallback callback_;
};

}  // namespace eng
