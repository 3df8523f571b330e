// One-shot actions.
#include "engine/actions/InstantActions.h"

#include <utility>

#include "engine/scene/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) { return makeAutoreleased<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::execute() {
    if (!fn_) return;
    // Kept alive across the call: the function may stop the action that owns this one.
    RefPtr<Action> self(this);
    fn_();
}

Show* Show::create() { return makeAutoreleased<Show>(); }
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
void Hide::execute() { target_->setVisible(false); }

Place* Place::create(const Vec2& position) { return makeAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::execute() { target_->setPosition(position_); }

RemoveSelf* RemoveSelf::create() { return makeAutoreleased<RemoveSelf>(); }

void RemoveSelf::execute() {
    RefPtr<Node> keep(target_);  // removing may drop the last reference held by the tree
    target_->removeFromParent(true);
}

}  // namespace eng
