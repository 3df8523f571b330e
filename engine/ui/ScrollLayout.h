// ScrollLayout: the drag handling the list and page views share. It follows one touch at a time,
// whether the view took it itself or a widget inside it did (and propagated it), turns it into a drag
// once it has moved more than a few units (cancelling the press of the widget under the finger), and
// measures the finger's speed for the release.
#pragma once

#include <deque>

#include "engine/ui/Layout.h"

namespace eng {

class ScrollLayout : public Layout {
public:
    /// Movement (design units) after which a press becomes a drag.
    static constexpr float kDragThreshold = 10.0f;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    /// True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    /// Seconds of update() time since the view entered the scene (the clock of the speed samples).
    double getClock() const { return clock_; }

protected:
    void onOwnTouchEvent(TouchEventType type, Touch* touch) override;

    /// A finger came down on the view: stop any motion.
    virtual void onTouchDown() = 0;
    /// The finger dragged by `delta` (design units) since the last call.
    virtual void onDragged(Vec2 delta) = 0;
    /// The drag ended (released or cancelled); `velocity` in design units per second.
    virtual void onDragReleased(Vec2 velocity) = 0;
    /// A touch that never became a drag ended.
    virtual void onTapReleased() {}
    /// Per-frame motion after the clock advanced.
    virtual void step(float dt) = 0;

private:
    struct Sample {
        double time;
        Vec2 location;
    };
    void handle(TouchEventType type, Widget* sender, Touch* touch);
    Vec2 releaseVelocity(Vec2 location) const;

    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = -1;
    Vec2 start_, last_;
    double startClock_ = 0;
    std::deque<Sample> samples_;
    double clock_ = 0;
};

}  // namespace eng
