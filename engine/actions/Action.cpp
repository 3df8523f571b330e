// Base action timing: instant and interval stepping with leftover time.
#include "engine/actions/Action.h"

namespace eng {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // same tolerance as the scheduler's timers
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    cancelled_ = false;
}
void Action::stop() { target_ = nullptr; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        double left = elapsed_ - duration_;
        return left > kTimeEpsilon ? static_cast<float>(left) : 0.0f;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

}  // namespace eng
