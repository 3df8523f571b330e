// Sequence, spawn and repeats. Every loop re-checks halted() after a child's step: that child may
// have run a callback that stopped the whole action, and then nothing more may touch the target.
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <limits>

#include "engine/base/Log.h"

namespace eng {
namespace {
// Added to the last seek so every child surely reaches its end however the fractions rounded.
constexpr double kFinishSlack = 1e-3;
// An inner action of a repeat-forever shorter than this runs at most once a frame.
constexpr float kShortestLoop = 1e-3f;

// Takes a reference on each child, so the children live at least as long as the composite holding
// the list.
std::vector<RefPtr<Action>> retainAll(const std::vector<Action*>& actions) {
    std::vector<RefPtr<Action>> out;
    out.reserve(actions.size());
    for (Action* a : actions) {
        ENG_ASSERT(a != nullptr, "a null action in a sequence or spawn: an action factory failed");
        out.emplace_back(a);
    }
    return out;
}
}  // namespace

// ---- bases --------------------------------------------------------------------------------------

bool CompositeAction::halted() const {
    // The action manager cancels only the action it runs itself, so a nested composite learns of
    // it by walking outward through its owners, eases included.
    for (const CompositeAction* a = this; a; a = a->owner_)
        if (a->isCancelled()) return true;
    return false;
}

void CompositeAction::adopt(Action* child) {
    // Only composites carry an owner, so other children are left as they are. The pointer is raw
    // and there is just one, so adopting a child again overwrites its earlier owner.
    if (auto* c = dynamic_cast<CompositeAction*>(child)) c->owner_ = this;
}

// A finished composite hands the whole dt back, so its parent can spend it on the next child.
float TimedComposite::step(float dt) { return done_ ? dt : advance(dt); }

void TimedComposite::update(float t) {
    if (done_) return;
    // Turns a fraction into the seconds not yet handed down: with a duration of 2 and 0.6 s
    // elapsed, t = 0.5 gives 0.4. A fraction behind the elapsed time gives a negative value, which
    // is dropped below.
    double dt = double(t) * duration_ - elapsed_;
    if (t >= 1) dt = std::max(dt, 0.0) + kFinishSlack;
    if (dt > 0) advance(static_cast<float>(dt));
}

// ---- sequence -----------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<Action*>& actions) { return makeAutoreleased<Sequence>(actions); }
Sequence* Sequence::create(std::initializer_list<Action*> actions) {
    return makeAutoreleased<Sequence>(std::vector<Action*>(actions));
}

bool Sequence::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    // The sum informs outer composites and eases; advance() itself ends when the last child does.
    // One endless child makes the sum infinite.
    float total = 0;
    for (auto& a : actions_) {
        total += a->getDuration();
        adopt(a);
    }
    setDuration(total);
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    // Only the first child starts here; advance() starts each later one as it is reached.
    if (!actions_.empty()) actions_[0]->startWithTarget(target);
}

float Sequence::advance(float dt) {
    elapsed_ += dt;
    float left = dt;
    while (current_ < actions_.size()) {
        if (halted()) return 0;
        Action* a = actions_[current_].get();
        // The child returns what it did not use. With children of 0.3 s and 0.5 s and dt = 0.4,
        // the first leaves about 0.1, which the second gets on the next pass.
        left = a->step(left);
        // Checked before moving on, so after a cancel current_ still names the child that was
        // running and no further child starts.
        if (!a->isDone() || halted()) return 0;
        if (++current_ < actions_.size()) actions_[current_]->startWithTarget(target_);
    }
    done_ = true;
    return left;
}

void Sequence::stop() {
    // Once the sequence has finished, current_ equals the child count and no child is stopped.
    if (current_ < actions_.size()) actions_[current_]->stop();
    ActionInterval::stop();
}

// ---- spawn --------------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<Action*>& actions) { return makeAutoreleased<Spawn>(actions); }
Spawn* Spawn::create(std::initializer_list<Action*> actions) {
    return makeAutoreleased<Spawn>(std::vector<Action*>(actions));
}

bool Spawn::init(const std::vector<Action*>& actions) {
    actions_ = retainAll(actions);
    float longest = 0;
    for (auto& a : actions_) {
        longest = std::max(longest, a->getDuration());
        adopt(a);
    }
    setDuration(longest);
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All children start before any of them steps.
    for (auto& a : actions_) a->startWithTarget(target);
}

float Spawn::advance(float dt) {
    elapsed_ += dt;
    // Starting from dt, the minimum over children ending in this step is what remains: if two have
    // 0.2 s and 0.4 s to go and dt is 0.5, they leave 0.3 and 0.1, so 0.1 is passed on. An empty
    // spawn returns all of dt.
    float left = dt;  // what the child that finished last did not use
    bool running = false;
    for (auto& a : actions_) {
        if (halted()) return 0;
        // A child that ended in an earlier step is skipped, so it neither runs again nor affects
        // the leftover.
        if (a->isDone()) continue;
        float unused = a->step(dt);
        if (a->isDone())
            left = std::min(left, unused);
        else
            running = true;
    }
    if (running || halted()) return 0;
    done_ = true;
    return left;
}

void Spawn::stop() {
    for (auto& a : actions_) a->stop();
    ActionInterval::stop();
}

// ---- repeat -------------------------------------------------------------------------------------

Repeat* Repeat::create(Action* action, unsigned times) { return makeAutoreleased<Repeat>(action, times); }

bool Repeat::init(Action* action, unsigned times) {
    ENG_ASSERT(action != nullptr, "Repeat of a null action: an action factory failed");
    inner_ = action;
    times_ = times;
    adopt(action);
    setDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

float Repeat::advance(float dt) {
    elapsed_ += dt;
    float left = dt;
    // With a 0.2 s inner action, three rounds and dt = 0.5, two rounds complete and the third gets
    // about 0.1. With times_ at 0 the loop is skipped and dt is returned whole.
    while (count_ < times_) {
        if (halted()) return 0;
        left = inner_->step(left);
        if (!inner_->isDone() || halted()) return 0;
        // There is no restart after the last round, so the inner action stays in its finished
        // state.
        if (++count_ < times_) inner_->startWithTarget(target_);
    }
    done_ = true;
    return left;
}

void Repeat::stop() {
    inner_->stop();
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(Action* action) { return makeAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(Action* action) {
    ENG_ASSERT(action != nullptr, "RepeatForever of a null action: an action factory failed");
    inner_ = action;
    adopt(action);
    return true;
}

// Infinity spreads into the duration of any sequence or spawn around this action, which is how an
// ease recognises and refuses it.
float RepeatForever::getDuration() const { return std::numeric_limits<float>::infinity(); }

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

float RepeatForever::advance(float dt) {
    elapsed_ += dt;
    float left = dt;
    while (true) {
        if (halted()) return 0;
        // Remembered to detect a round that used up no time.
        float before = left;
        left = inner_->step(left);
        if (!inner_->isDone() || halted()) return 0;
        // Restarted before the exit test below, so the next frame finds a fresh round to step. An
        // inner action of 0.0005 s therefore runs once in a frame, and the rest of that frame's
        // time is dropped.
        inner_->startWithTarget(target_);
        // A round that took no time would come round again at once, for ever: once a frame is enough.
        if (left >= before || inner_->getDuration() < kShortestLoop) return 0;
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace eng
