// Page view: page placement, following the finger, and settling on a page.
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/ui/Layout.h"

namespace eng {
namespace {
constexpr float kTimeTolerance = 1e-5f;  // 18 frames of 1/60 s reach 0.3 s despite rounding
}

PageView::PageView() = default;

PageView* PageView::create() { return makeAutoreleased<PageView>(); }

bool PageView::init() { return ScrollLayout::init(); }

// ---- pages ----------------------------------------------------------------------------------------

void PageView::addPage(Node* page) { insertPage(page, pages_.size()); }

void PageView::insertPage(Node* page, size_t index) {
    ENG_ASSERT(page != nullptr, "insertPage(nullptr): the page's create() failed");
    ENG_ASSERT(page->getParent() == nullptr, "a page must not have a parent yet; removeFromParent first");
    pruneItems();
    index = std::min(index, pages_.size());
    if (auto* layout = dynamic_cast<Layout*>(page)) layout->setContentSize(getContentSize());
    pages_.insert(pages_.begin() + long(index), RefPtr<Node>(page));
    addChild(page);
    // Keep showing the same page when one is inserted before it.
    if (pages_.size() > 1 && index <= current_) {
        // With page 1 of a 300-wide view showing, an insert at 0 makes it page 2 and moves the
        // offset from 300 to 600. current_ is written directly, so no TURNING is sent for a page
        // that stays in view.
        ++current_;
        offset_ = float(current_) * getContentSize().width;
        animating_ = false;
    }
    doLayout();
}

void PageView::removePage(Node* page) {
    pruneItems();
    auto it = std::find_if(pages_.begin(), pages_.end(), [page](const RefPtr<Node>& p) { return p.get() == page; });
    if (it != pages_.end()) removePageAtIndex(size_t(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    pruneItems();
    if (index >= pages_.size()) return;
    RefPtr<Node> page = pages_[index];
    pages_.erase(pages_.begin() + long(index));
    page->removeFromParent(true);
    size_t next = current_;
    // Removing a page before the current one shifts the index down; removing the last page while
    // it is current falls back to the one before. With three pages and current 1, removing page 1
    // keeps index 1: the following page moves in and no TURNING is sent.
    if (index < current_ || current_ >= pages_.size()) next = current_ > 0 ? current_ - 1 : 0;
    animating_ = false;
    offset_ = float(next) * getContentSize().width;
    setCurrent(next);
    doLayout();
}

void PageView::removeAllPages() {
    std::vector<RefPtr<Node>> old;
    // pages_ is empty before the first removal, so code that runs during the removals sees a view
    // without pages.
    old.swap(pages_);
    for (auto& page : old)
        if (page->getParent() == this) page->removeFromParent(true);
    animating_ = false;
    offset_ = 0;
    setCurrent(0);
}

std::vector<Node*> PageView::getPages() const {
    std::vector<Node*> out;
    for (const auto& page : pages_)
        if (page->getParent() == this) out.push_back(page.get());
    return out;
}

Node* PageView::getPage(size_t index) const {
    auto pages = getPages();
    return index < pages.size() ? pages[index] : nullptr;
}

// A page can leave through its own removeFromParent, which does not update pages_. The parent
// therefore decides whether an entry still counts.
void PageView::pruneItems() {
    pages_.erase(
        std::remove_if(pages_.begin(), pages_.end(), [this](const RefPtr<Node>& n) { return n->getParent() != this; }),
        pages_.end());
}

// ---- layout ---------------------------------------------------------------------------------------

float PageView::maxOffset() const { return pages_.empty() ? 0 : float(pages_.size() - 1) * getContentSize().width; }

// Offsets are in units, so a new width makes offset_ and animTo_ stale: page 2 sits at 600 for
// width 300 but at 800 for width 400. A scroll in progress ends at the current page.
void PageView::onSizeChanged() {
    for (auto& page : pages_)
        if (auto* layout = dynamic_cast<Layout*>(page.get())) layout->setContentSize(getContentSize());
    animating_ = false;
    offset_ = float(current_) * getContentSize().width;
    doLayout();
}

void PageView::doLayout() {
    pruneItems();
    float width = getContentSize().width;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* page = pages_[i].get();
        Rect box = page->getBoundingBox();
        // The bounding box is aligned, not the position, so a page's anchor point does not matter.
        // At width 300 and offset 450, page 1 gets its left edge at -150 and page 2 at 150.
        Vec2 shift(float(i) * width - offset_ - box.minX(), -box.minY());
        if (shift != Vec2{}) page->setPosition(page->getPosition() + shift);
    }
}

// ---- paging ---------------------------------------------------------------------------------------

void PageView::setCurrent(size_t index) {
    if (index == current_) return;
    current_ = index;
    if (callback_) {
        // The copy lets the callback replace itself through addEventListener, and `keep` holds the
        // view until the call returns.
        PageCallback cb = callback_;
        RefPtr<PageView> keep(this);
        cb(this, EventType::TURNING);
    }
}

void PageView::setCurrentPageIndex(size_t index) {
    pruneItems();
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    animating_ = false;
    offset_ = float(index) * getContentSize().width;
    doLayout();
    // Reported last, so the callback finds the page already in place.
    setCurrent(index);
}

void PageView::scrollToPage(size_t index) {
    pruneItems();
    if (pages_.empty()) return;
    index = std::min(index, pages_.size() - 1);
    animFrom_ = offset_;
    animTo_ = float(index) * getContentSize().width;
    animTime_ = 0;
    animating_ = animFrom_ != animTo_ && duration_ > 0;
    if (!animating_) {
        offset_ = animTo_;
        doLayout();
    }
    // The index changes as the motion starts, so TURNING comes before the page arrives; settling
    // back on the current page sends nothing.
    setCurrent(index);
}

void PageView::onTouchDown() {
    // The finger takes the row where it is; a settle in progress stops.
    animating_ = false;
}

void PageView::onDragged(Vec2 delta) {
    // The row follows the finger: moving it left brings the next page in.
    offset_ = std::clamp(offset_ - delta.x, 0.0f, maxOffset());
    doLayout();
}

void PageView::onDragReleased(Vec2 velocity) {
    float width = getContentSize().width;
    if (pages_.empty() || width <= 0) return;
    // Counted in pages: offset 390 at width 300 gives 1.3. A flick left then goes to 1 + 1 = page
    // 2, a flick right to 2 - 1 = page 1, and a slow release rounds to page 1.
    float position = offset_ / width;
    long target;
    if (velocity.x <= -flickSpeed_)
        target = long(std::floor(position)) + 1;  // flicked left: the page to the right
    else if (velocity.x >= flickSpeed_)
        target = long(std::ceil(position)) - 1;  // flicked right: the page to the left
    else
        target = long(std::lround(position));
    // A flick right at offset 0 gives -1, which as a size_t would be a huge index and end on the
    // last page.
    target = std::clamp(target, 0L, long(pages_.size()) - 1);
    scrollToPage(size_t(target));
}

void PageView::onTapReleased() {
    // A tap that caught the row between pages lets it finish the way it was going.
    if (!pages_.empty() && offset_ != float(current_) * getContentSize().width) scrollToPage(current_);
}

void PageView::step(float dt) {
    if (animating_ && !isDragging()) {
        animTime_ += dt;
        float t = animTime_ + kTimeTolerance >= duration_ ? 1.0f : animTime_ / duration_;
        // Cubic ease-out: at half the time, 1 - 0.125 = 0.875 of the way is done.
        float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        // The last frame takes animTo_ itself, because onTapReleased compares the offset with the
        // page's place exactly.
        offset_ = t >= 1 ? animTo_ : animFrom_ + (animTo_ - animFrom_) * eased;
        if (t >= 1) animating_ = false;
    }
    doLayout();
}

}  // namespace eng
