// Rate eases over an inner interval action.
#include "engine/actions/EaseActions.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {

bool EaseRateAction::init(ActionInterval* action, float rate) {
    ENG_ASSERT(action != nullptr, "an ease of a null action: an action factory failed");
    ENG_ASSERT(rate > 0, "an ease rate must be above 0");
    // Catches a RepeatForever, and also a sequence or spawn that contains one.
    ENG_ASSERT(std::isfinite(action->getDuration()), "an endless action cannot be eased");
    inner_ = action;
    rate_ = rate;
    // Lets a composite inside the ease see that the ease was cancelled.
    adopt(action);
    setDuration(action->getDuration());
    return true;
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseRateAction::update(float t) {
    if (halted()) return;
    // The end passes exactly 1, bypassing any rounding in pow, because an inner composite finishes
    // its children only on t >= 1.
    inner_->update(t >= 1 ? 1.0f : ease(t));
}

void EaseRateAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseIn>(action, rate); }
// With rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return makeAutoreleased<EaseOut>(action, rate); }
// With rate 2, t = 0.5 gives 0.75.
float EaseOut::ease(float t) const { return 1.0f - std::pow(1.0f - t, rate_); }

}  // namespace eng
