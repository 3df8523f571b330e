// Eases: run an inner interval action over the same duration with its time fraction bent by a rate.
#pragma once

#include "engine/actions/CompositeActions.h"

namespace eng {

/// Base of the rate eases: owns the inner action and hands it the eased fraction.
class EaseRateAction : public CompositeAction {
public:
    /// `rate` must be above 0; `action` must have a finite duration.
    bool init(ActionInterval* action, float rate);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    float getRate() const { return rate_; }

protected:
    /// The eased fraction; ease(0) == 0 and ease(1) == 1.
    virtual float ease(float t) const = 0;
    float rate_ = 1;

private:
    RefPtr<ActionInterval> inner_;
};

/// t^rate: with rate > 1 it starts slowly and speeds up; with rate < 1 it starts fast and settles.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    const char* typeName() const override { return "EaseIn"; }

protected:
    float ease(float t) const override;
};

/// 1 - (1 - t)^rate: the mirror of EaseIn.
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    const char* typeName() const override { return "EaseOut"; }

protected:
    float ease(float t) const override;
};

}  // namespace eng
