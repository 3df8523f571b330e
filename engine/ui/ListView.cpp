// List view: item placement and the scrolling motion (drag, coasting, clamping, spring-back).
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {
constexpr float kFriction = 3.0f;          // coasting speed falls by e every 1/3 s
constexpr float kOverscrollBrake = 25.0f;  // much harder past an end (bounce only)
constexpr float kStopSpeed = 30.0f;        // units per second below which coasting ends
constexpr float kMinFlickSpeed = 50.0f;    // a slower release does not coast
constexpr float kMaxSpeed = 6000.0f;
constexpr float kSpringTime = 0.3f;  // seconds to spring back to an end
constexpr float kOverscrollResistance = 0.5f;
constexpr float kTimeTolerance = 1e-5f;  // 18 frames of 1/60 s reach 0.3 s despite rounding
}  // namespace

ListView::ListView() = default;

ListView* ListView::create() { return makeAutoreleased<ListView>(); }

bool ListView::init() { return ScrollLayout::init(); }

// ---- items ----------------------------------------------------------------------------------------

void ListView::pushBackCustomItem(Node* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Node* item, size_t index) {
    ENG_ASSERT(item != nullptr, "insertCustomItem(nullptr): the item's create() failed");
    ENG_ASSERT(item->getParent() == nullptr, "a list item must not have a parent yet; removeFromParent first");
    pruneItems();
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + long(index), RefPtr<Node>(item));
    addChild(item);
    doLayout();
}

void ListView::removeItem(size_t index) {
    pruneItems();
    if (index >= items_.size()) return;
    RefPtr<Node> item = items_[index];
    items_.erase(items_.begin() + long(index));
    item->removeFromParent(true);
    doLayout();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    std::vector<RefPtr<Node>> old;
    old.swap(items_);
    for (auto& item : old)
        if (item->getParent() == this) item->removeFromParent(true);
    offset_ = velocity_ = 0;
    springing_ = false;
}

std::vector<Node*> ListView::getItems() const {
    std::vector<Node*> out;
    for (const auto& item : items_)
        if (item->getParent() == this) out.push_back(item.get());
    return out;
}

Node* ListView::getItem(size_t index) const {
    auto items = getItems();
    return index < items.size() ? items[index] : nullptr;
}

long ListView::getIndex(const Node* item) const {
    auto items = getItems();
    auto it = std::find(items.begin(), items.end(), item);
    return it == items.end() ? -1 : long(it - items.begin());
}

void ListView::pruneItems() {
    // An item taken out with removeFromParent is no longer an item.
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [this](const RefPtr<Node>& n) { return n->getParent() != this; }),
        items_.end());
}

void ListView::setItemsMargin(float margin) {
    margin_ = std::max(0.0f, margin);
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

// ---- layout ---------------------------------------------------------------------------------------

float ListView::getInnerHeight() const {
    float h = 0;
    int n = 0;
    for (const auto& item : items_)
        if (item->getParent() == this) {
            h += item->getBoundingBox().size.height;
            ++n;
        }
    return n > 0 ? h + margin_ * float(n - 1) : 0;
}

float ListView::getMaxScrollOffset() const { return std::max(0.0f, getInnerHeight() - getContentSize().height); }

void ListView::doLayout() {
    pruneItems();
    const Size& view = getContentSize();
    float top = view.height + offset_;
    for (auto& item : items_) {
        Rect box = item->getBoundingBox();
        float left = 0;
        if (gravity_ == Gravity::CENTER_HORIZONTAL) left = (view.width - box.size.width) / 2;
        if (gravity_ == Gravity::RIGHT) left = view.width - box.size.width;
        float bottom = top - box.size.height;
        Vec2 shift(left - box.minX(), bottom - box.minY());
        if (shift != Vec2{}) item->setPosition(item->getPosition() + shift);
        top = bottom - margin_;
    }
}

void ListView::setScrollOffset(float offset) {
    offset_ = std::clamp(offset, 0.0f, getMaxScrollOffset());
    velocity_ = 0;
    springing_ = false;
    doLayout();
}

// ---- motion ---------------------------------------------------------------------------------------

void ListView::onTouchDown() {
    // A finger on a coasting list catches it.
    velocity_ = 0;
    springing_ = false;
}

void ListView::onDragged(Vec2 delta) {
    // Moving the finger up pulls the content up, showing items further down.
    float maxOffset = getMaxScrollOffset();
    float next = offset_ + delta.y;
    if (!bounce_) {
        next = std::clamp(next, 0.0f, maxOffset);
    } else if (next < 0 || next > maxOffset) {
        next = offset_ + delta.y * kOverscrollResistance;
        float limit = getContentSize().height / 2;
        next = std::clamp(next, -limit, maxOffset + limit);
    }
    offset_ = next;
    doLayout();
}

void ListView::onDragReleased(Vec2 velocity) {
    float v = std::clamp(velocity.y, -kMaxSpeed, kMaxSpeed);
    if (inertia_ && std::fabs(v) >= kMinFlickSpeed) {
        velocity_ = v;
        return;
    }
    velocity_ = 0;
    startSpringBack();
}

void ListView::startSpringBack() {
    float target = std::clamp(offset_, 0.0f, getMaxScrollOffset());
    if (target == offset_) return;
    springing_ = true;
    springFrom_ = offset_;
    springTo_ = target;
    springTime_ = 0;
}

void ListView::step(float dt) {
    if (!isDragging()) {
        float maxOffset = getMaxScrollOffset();
        if (velocity_ != 0) {
            offset_ += velocity_ * dt;
            bool outside = offset_ < 0 || offset_ > maxOffset;
            if (outside && !bounce_) {
                offset_ = std::clamp(offset_, 0.0f, maxOffset);
                velocity_ = 0;
            } else {
                velocity_ *= std::exp(-(outside ? kOverscrollBrake : kFriction) * dt);
                if (std::fabs(velocity_) < kStopSpeed) {
                    velocity_ = 0;
                    startSpringBack();
                }
            }
        } else if (springing_) {
            springTime_ += dt;
            float t = springTime_ + kTimeTolerance >= kSpringTime ? 1.0f : springTime_ / kSpringTime;
            float eased = 1 - (1 - t) * (1 - t) * (1 - t);
            offset_ = springFrom_ + (springTo_ - springFrom_) * eased;
            if (t >= 1) {
                offset_ = springTo_;
                springing_ = false;
            }
        } else if (offset_ > maxOffset || offset_ < 0) {
            // Items were removed or shrank: stay inside the range.
            offset_ = std::clamp(offset_, 0.0f, maxOffset);
        }
    }
    doLayout();
}

}  // namespace eng
