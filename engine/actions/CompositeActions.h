// Actions made of actions: one after another (Sequence), together (Spawn), repeated (Repeat,
// RepeatForever). Children keep their own time and hand leftover time on, so a composite's timing
// is exactly the sum (or the longest) of its children's. An action object belongs to one composite.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

/// Base of actions that own other actions. A composite stops driving its children as soon as it, or
/// a composite it is nested in, is cancelled (say a child's callback stopped the target's actions).
class CompositeAction : public ActionInterval {
protected:
    /// True once this action or an enclosing composite is cancelled.
    bool halted() const;
    /// Records this composite as `child`'s owner when `child` is a composite too.
    void adopt(Action* child);

private:
    CompositeAction* owner_ = nullptr;
};

/// Base of composites that pass time down to their children.
class TimedComposite : public CompositeAction {
public:
    float step(float dt) override;
    /// Moves forward to fraction t of the duration (how an ease drives a composite); never back.
    void update(float t) override;

protected:
    /// Gives the children `dt` more seconds; returns the unused part once done, else 0.
    virtual float advance(float dt) = 0;
};

/// Runs its actions one after another; the next one starts the moment the previous ends, in the
/// same frame, so a 0 s action or a call runs when it is reached.
class Sequence : public TimedComposite {
public:
    static Sequence* create(const std::vector<Action*>& actions);
    static Sequence* create(std::initializer_list<Action*> actions);
    template <class... More>
    static Sequence* create(Action* first, More*... more) {
        return create({first, static_cast<Action*>(more)...});
    }
    bool init(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    const char* typeName() const override { return "Sequence"; }
    const std::vector<RefPtr<Action>>& getActions() const { return actions_; }

protected:
    float advance(float dt) override;

private:
    std::vector<RefPtr<Action>> actions_;
    size_t current_ = 0;
};

/// Runs its actions together; done when the longest is.
class Spawn : public TimedComposite {
public:
    static Spawn* create(const std::vector<Action*>& actions);
    static Spawn* create(std::initializer_list<Action*> actions);
    template <class... More>
    static Spawn* create(Action* first, More*... more) {
        return create({first, static_cast<Action*>(more)...});
    }
    bool init(const std::vector<Action*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    const char* typeName() const override { return "Spawn"; }
    const std::vector<RefPtr<Action>>& getActions() const { return actions_; }

protected:
    float advance(float dt) override;

private:
    std::vector<RefPtr<Action>> actions_;
};

/// Runs an action `times` times back to back (restarting it, so "By" actions add up).
class Repeat : public TimedComposite {
public:
    static Repeat* create(Action* action, unsigned times);
    bool init(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    const char* typeName() const override { return "Repeat"; }
    Action* getInnerAction() const { return inner_.get(); }

protected:
    float advance(float dt) override;

private:
    RefPtr<Action> inner_;
    unsigned times_ = 1;
    unsigned count_ = 0;
};

/// Runs an action again and again until stopped. An inner action that takes no time runs once a
/// frame rather than spinning.
class RepeatForever : public TimedComposite {
public:
    static RepeatForever* create(Action* action);
    bool init(Action* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float getDuration() const override;
    /// Not meaningful for an endless action: does nothing.
    void update(float) override {}
    const char* typeName() const override { return "RepeatForever"; }
    Action* getInnerAction() const { return inner_.get(); }

protected:
    float advance(float dt) override;

private:
    RefPtr<Action> inner_;
};

}  // namespace eng
