// Actions that do one thing when they are reached: call a function, show, hide, place, remove.
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/math/Geometry.h"

namespace eng {

/// Calls a function. The function may stop or start actions, even this one's, and remove nodes.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void execute() override;
    const char* typeName() const override { return "CallFunc"; }

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void execute() override;
    const char* typeName() const override { return "Show"; }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void execute() override;
    const char* typeName() const override { return "Hide"; }
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void execute() override;
    const char* typeName() const override { return "Place"; }

private:
    Vec2 position_;
};

/// Removes the target from its parent with cleanup (its actions, this one included, stop). The action
/// manager keeps the target alive until the end of its step, so this is safe mid-sequence.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }
    void execute() override;
    const char* typeName() const override { return "RemoveSelf"; }
};

}  // namespace eng
