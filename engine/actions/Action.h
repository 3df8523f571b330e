// Base classes of timed actions: an action changes its target node over time, one frame at a time.
//
// Timing rules (exact at a fixed step):
// - An action started during a frame first advances on the next frame.
// - An interval action of duration D ends on the frame where its accumulated time reaches D (within a
//   tolerance far below one frame), and its last update is at t = 1 exactly, so it lands on its end value.
// - step() returns the part of dt left over once the action is done, so a sequence hands that time to
//   its next action in the same frame; a 0 s action or a call inside a sequence runs when it is reached.
#pragma once

#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Called once when the action begins on `target` (also on each repeat of a Repeat).
    virtual void startWithTarget(Node* target);
    /// Advances by `dt` seconds; returns the unused part of dt once the action is done, else 0.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// Called when the action is removed from its target; the action must not touch the target after.
    virtual void stop();
    /// Total duration in seconds (0 for instant actions; effectively infinite for repeat-forever).
    virtual float getDuration() const { return 0; }
    /// A short name for node dumps ("MoveTo", "Sequence", ...).
    virtual const char* typeName() const { return "Action"; }

    /// Marks the action as stopped from outside while it may be mid-step; composite actions stop
    /// driving their children once cancelled. stop() follows when the manager lets go of it.
    void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;  // borrowed: the action manager keeps the target alive while it runs
    int tag_ = kInvalidTag;
    bool cancelled_ = false;
};

/// Runs at once when reached: update(1) on its first step.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    /// Does the action's one change.
    virtual void execute() = 0;

private:
    bool done_ = false;
};

/// Runs over a duration: update(t) with t going from 0 to 1.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    /// t in [0, 1]; the final call has t == 1 exactly.
    virtual void update(float t) = 0;
    double getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration = 0) : duration_(duration < 0 ? 0 : duration) {}
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
    float duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

}  // namespace eng
