// Drag tracking for the scroll views.
#include "engine/ui/ScrollLayout.h"

#include <algorithm>

namespace eng {
namespace {
// The speed at release is measured over the last tenth of a second of movement.
constexpr double kVelocityWindow = 0.1;
constexpr double kMinSampleSpan = 1.0 / 60.0;
}  // namespace

bool ScrollLayout::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollLayout::onEnter() {
    Layout::onEnter();
    tracking_ = dragging_ = false;
    scheduleUpdate();
}

void ScrollLayout::update(float dt) {
    clock_ += dt;
    step(dt);
}

void ScrollLayout::onOwnTouchEvent(TouchEventType type, Touch* touch) { handle(type, this, touch); }

void ScrollLayout::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    handle(type, sender, touch);
    // Nested views are not supported: the innermost one scrolls, the events stop here.
}

void ScrollLayout::handle(TouchEventType type, Widget* sender, Touch* touch) {
    Vec2 p = touch->getLocation();
    switch (type) {
        case TouchEventType::BEGAN:
            // The same touch may arrive twice (a widget inside that does not swallow, and our own
            // listener); the first delivery wins.
            if (tracking_ && touch->getId() == touchId_ && p == start_ && clock_ == startClock_) return;
            if (!isEnabled()) return;
            if (tracking_ && dragging_) {
                // The end of the last touch never reached us (its widget went away): settle first.
                dragging_ = false;
                onDragReleased({0, 0});
            }
            tracking_ = true;
            startClock_ = clock_;
            dragging_ = false;
            touchId_ = touch->getId();
            start_ = last_ = p;
            samples_.clear();
            samples_.push_back({clock_, p});
            onTouchDown();
            return;
        case TouchEventType::MOVED: {
            if (!tracking_ || touch->getId() != touchId_ || p == last_) return;
            Vec2 delta = p - last_;
            last_ = p;
            samples_.push_back({clock_, p});
            while (samples_.size() > 2 && samples_[1].time < clock_ - 2 * kVelocityWindow) samples_.pop_front();
            if (!dragging_) {
                if (p.distance(start_) <= kDragThreshold) return;
                dragging_ = true;
                delta = p - start_;  // the content catches up with the finger at once
                if (sender && sender != this) sender->cancelTouch();
            }
            onDragged(delta);
            return;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: {
            if (!tracking_ || touch->getId() != touchId_) return;
            tracking_ = false;
            if (p != last_ && dragging_) {
                onDragged(p - last_);
                last_ = p;
            }
            bool wasDragging = dragging_;
            dragging_ = false;
            if (wasDragging)
                onDragReleased(releaseVelocity(p));
            else
                onTapReleased();
            return;
        }
    }
}

Vec2 ScrollLayout::releaseVelocity(Vec2 location) const {
    // Reference: the newest sample at least one window old, else the oldest; a finger that rested
    // before letting go therefore releases slowly.
    const Sample* ref = &samples_.front();
    for (const Sample& s : samples_)
        if (s.time <= clock_ - kVelocityWindow) ref = &s;
    double span = std::max(clock_ - ref->time, kMinSampleSpan);
    return (location - ref->location) / float(span);
}

}  // namespace eng
