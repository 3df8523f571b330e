// Actions that change one property of their target over a duration: move, rotate, scale, fade,
// progress, and the delay that changes nothing. Durations are in seconds; 0 applies the end value on
// the first step.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

namespace eng {

class HasPercentage;

/// Moves the target's position to a point (captured start, straight line).
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "MoveTo"; }

private:
    Vec2 start_, end_;
};

/// Moves the target by an offset from where it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "MoveBy"; }

private:
    Vec2 start_, delta_;
};

/// Turns the target to an angle in degrees the shorter way round: the turn is the difference
/// normalised into (-180, 180]. It ends exactly on the angle plus whole turns, so 350 -> 10 turns +20
/// and ends at 370 (the same picture as 10), and 0 -> 360 does not turn and ends at 0.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "RotateTo"; }
    /// `to - from` brought into (-180, 180].
    static float shortestTurn(float from, float to);

private:
    float goal_ = 0, start_ = 0, end_ = 0;
};

/// Turns the target by an angle in degrees from where it is at the start (360 is a full turn).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "RotateBy"; }

private:
    float start_ = 0, turn_ = 0;
};

/// Scales the target to (sx, sy).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "ScaleTo"; }

private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

/// Multiplies the target's scale at the start by (sx, sy).
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "ScaleBy"; }

private:
    float factorX_ = 1, factorY_ = 1, startX_ = 1, startY_ = 1;
};

/// Changes the target's opacity to 0..255 (values outside are clamped).
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, int opacity);
    bool init(float duration, int opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "FadeTo"; }

private:
    int start_ = 255, end_ = 255;
};

/// FadeTo 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    const char* typeName() const override { return "FadeIn"; }
};

/// FadeTo 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    const char* typeName() const override { return "FadeOut"; }
};

/// Drives a HasPercentage target from a start percentage (its current one unless given) to another.
/// On any other target it logs a warning when it starts and changes nothing.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const char* typeName() const override { return "ProgressFromTo"; }

protected:
    bool fromCurrent_ = false;  // ProgressTo: start where the target is
    float from_ = 0, to_ = 100, start_ = 0;
    HasPercentage* bar_ = nullptr;  // the target seen as a percentage, or null
};

/// Drives a HasPercentage target from its current percentage to `percent`.
class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    const char* typeName() const override { return "ProgressTo"; }
};

/// Waits; changes nothing.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration);
    void update(float) override {}
    const char* typeName() const override { return "DelayTime"; }
};

}  // namespace eng
