// Action bookkeeping. Changes made while stepping (actions started or stopped from callbacks) are
// marked and applied after the walk, never in the middle of it.
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::~ActionManager() {
    for (auto& t : targets_)
        for (auto& e : t.entries)
            if (!e.removed) e.action->stop();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &targets_[it->second];
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : &targets_[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENG_ASSERT(action && target, "runAction needs an action and a target");
    if (paused) paused_.insert(target);
    TargetActions* slot = find(target);
    if (!slot) {
        index_[target] = targets_.size();
        targets_.push_back({RefPtr<Node>(target), {}});
        slot = &targets_.back();
    }
    for (const auto& e : slot->entries)
        ENG_ASSERT(e.removed || e.action.get() != action, "an action object can run only once at a time");
    slot->entries.push_back({RefPtr<Action>(action), currentFrame_ + 1});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (auto& t : targets_)
        for (auto& e : t.entries)
            if (!e.removed && e.action.get() == action) {
                e.removed = true;
                dirty_ = true;
                e.action->cancel();
                if (!updating_) compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (TargetActions* t = find(target))
        for (auto& e : t->entries)
            if (!e.removed && e.action->getTag() == tag) {
                e.removed = true;
                dirty_ = true;
                e.action->cancel();
                break;
            }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (TargetActions* t = find(target))
        for (auto& e : t->entries)
            if (!e.removed && e.action->getTag() == tag) {
                e.removed = true;
                dirty_ = true;
                e.action->cancel();
            }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (TargetActions* t = find(target))
        for (auto& e : t->entries)
            if (!e.removed) {
                e.removed = true;
                dirty_ = true;
                e.action->cancel();
            }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const TargetActions* t = find(target))
        for (const auto& e : t->entries)
            if (!e.removed && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const TargetActions* t = find(target);
    if (!t) return 0;
    return std::count_if(t->entries.begin(), t->entries.end(), [](const Entry& e) { return !e.removed; });
}

std::vector<Action*> ActionManager::actionsOf(const Node* target) const {
    std::vector<Action*> out;
    if (const TargetActions* t = find(target))
        for (const auto& e : t->entries)
            if (!e.removed) out.push_back(e.action.get());
    return out;
}

void ActionManager::pauseTarget(Node* target) { paused_.insert(target); }

void ActionManager::resumeTarget(Node* target) { paused_.erase(target); }

bool ActionManager::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const auto& t : targets_) n += getNumberOfRunningActionsInTarget(t.target.get());
    return n;
}

void ActionManager::update(float dt, uint64_t frame) {
    currentFrame_ = frame;
    updating_ = true;
    // Index loops: a step may start actions (appended, first stepped next frame) or stop some.
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        if (paused_.count(targets_[ti].target.get())) continue;
        for (size_t ei = 0; ei < targets_[ti].entries.size(); ++ei) {
            Entry& e = targets_[ti].entries[ei];
            if (e.removed || e.startFrame > frame) continue;
            RefPtr<Action> action = e.action;  // keeps it alive if a callback removes it
            action->step(dt);
            Entry& again = targets_[ti].entries[ei];  // the vector may have grown
            if (!again.removed && action->isDone()) {
                again.removed = true;
                dirty_ = true;
            }
            if (paused_.count(targets_[ti].target.get())) break;  // a callback paused this target
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::removeAll() {
    for (auto& t : targets_)
        for (auto& e : t.entries)
            if (!e.removed) {
                e.removed = true;
                e.action->cancel();
            }
    dirty_ = true;
    paused_.clear();
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (!dirty_) return;  // most frames finish nothing: keep the tables as they are
    dirty_ = false;
    std::vector<RefPtr<Node>> released;  // released after the tables are consistent again
    std::vector<RefPtr<Action>> stopped;
    std::vector<TargetActions> kept;
    kept.reserve(targets_.size());
    for (auto& t : targets_) {
        std::vector<Entry> entries;
        for (auto& e : t.entries) {
            if (e.removed)
                stopped.push_back(std::move(e.action));
            else
                entries.push_back(std::move(e));
        }
        if (entries.empty()) {
            released.push_back(std::move(t.target));
        } else {
            t.entries = std::move(entries);
            kept.push_back(std::move(t));
        }
    }
    targets_ = std::move(kept);
    index_.clear();
    for (size_t i = 0; i < targets_.size(); ++i) index_[targets_[i].target.get()] = i;
    for (auto& a : stopped) a->stop();
}

}  // namespace eng
