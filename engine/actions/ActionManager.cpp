// Action bookkeeping. Changes made while stepping (actions started or stopped from callbacks) are
// marked and applied after the walk, never in the middle of it: entries are only appended or marked
// while a frame steps, so slot and entry indices stay valid throughout (references may not: a
// callback that starts an action may grow a vector, so the walk looks its slot up again after every
// step).
//
// Tidying up touches only the slots that had an entry marked: their lists are compacted in place,
// in order, and a slot left empty dies where it is. Every vector involved keeps its capacity, so
// once warm a frame allocates nothing, whether actions ended or not.
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {
namespace {
// Entry lists of dead slots kept for reuse; beyond this many, a dead slot's list is freed.
constexpr size_t kMaxSpareEntryLists = 1024;
}  // namespace

ActionManager::~ActionManager() {
    for (auto& t : targets_)
        for (auto& e : t.entries)
            if (!e.removed) e.action->stop();
}

ActionManager::TargetActions* ActionManager::find(const Node* target) {
    size_t slot = index_.find(target);
    return slot == TargetIndex::kNone ? nullptr : &targets_[slot];
}

const ActionManager::TargetActions* ActionManager::find(const Node* target) const {
    size_t slot = index_.find(target);
    return slot == TargetIndex::kNone ? nullptr : &targets_[slot];
}

void ActionManager::markRemoved(size_t slot, Entry& entry) {
    entry.removed = true;
    TargetActions& t = targets_[slot];
    if (!t.dirty) {
        t.dirty = true;
        dirty_.push_back(slot);
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENG_ASSERT(action && target, "runAction needs an action and a target");
    if (paused) paused_.insert(target);
    size_t slot = index_.find(target);
    if (slot == TargetIndex::kNone) {
        slot = targets_.size();
        TargetActions t;
        t.target = target;
        if (!spareEntries_.empty()) {
            t.entries = std::move(spareEntries_.back());
            spareEntries_.pop_back();
        }
        t.paused = paused_.count(target) != 0;
        targets_.push_back(std::move(t));
        index_.set(target, slot);
    }
    TargetActions& t = targets_[slot];
    if (paused) t.paused = true;
    for (const auto& e : t.entries)
        ENG_ASSERT(e.removed || e.action.get() != action, "an action object can run only once at a time");
    t.entries.push_back({RefPtr<Action>(action), currentFrame_ + 1});
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    for (size_t ti = 0; ti < targets_.size(); ++ti)
        for (auto& e : targets_[ti].entries)
            if (!e.removed && e.action.get() == action) {
                markRemoved(ti, e);
                e.action->cancel();
                if (!updating_) compact();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    size_t slot = index_.find(target);
    if (slot == TargetIndex::kNone) return;
    for (auto& e : targets_[slot].entries)
        if (!e.removed && e.action->getTag() == tag) {
            markRemoved(slot, e);
            e.action->cancel();
            break;
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    size_t slot = index_.find(target);
    if (slot == TargetIndex::kNone) return;
    for (auto& e : targets_[slot].entries)
        if (!e.removed && e.action->getTag() == tag) {
            markRemoved(slot, e);
            e.action->cancel();
        }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    size_t slot = index_.find(target);
    if (slot == TargetIndex::kNone) return;
    for (auto& e : targets_[slot].entries)
        if (!e.removed) {
            markRemoved(slot, e);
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

void ActionManager::pauseTarget(Node* target) {
    paused_.insert(target);
    if (TargetActions* t = find(target)) t->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    paused_.erase(target);
    if (TargetActions* t = find(target)) t->paused = false;
}

void ActionManager::forgetTarget(const Node* target) {
    paused_.erase(target);
    if (TargetActions* t = find(target)) t->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const { return paused_.count(target) != 0; }

size_t ActionManager::totalActions() const {
    size_t n = 0;
    for (const auto& t : targets_)
        n += std::count_if(t.entries.begin(), t.entries.end(), [](const Entry& e) { return !e.removed; });
    return n;
}

void ActionManager::update(float dt, uint64_t frame) {
    currentFrame_ = frame;
    updating_ = true;
    // Index loops: a step may start actions (appended, first stepped next frame; a new target gets a
    // new slot at the end) or stop some (only marked). Nothing is erased until compact(), so the
    // entry keeps its action alive through the step even if a callback removes it.
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        if (!targets_[ti].target || targets_[ti].paused) continue;
        for (size_t ei = 0; ei < targets_[ti].entries.size(); ++ei) {
            Entry& e = targets_[ti].entries[ei];
            if (e.removed || e.startFrame > frame) continue;
            Action* action = e.action.get();
            action->step(dt);
            TargetActions& t = targets_[ti];  // either vector may have grown
            Entry& again = t.entries[ei];
            if (!again.removed && action->isDone()) markRemoved(ti, again);
            if (t.paused) break;  // a callback paused this target
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::removeAll() {
    for (size_t ti = 0; ti < targets_.size(); ++ti) {
        targets_[ti].paused = false;
        for (auto& e : targets_[ti].entries)
            if (!e.removed) {
                markRemoved(ti, e);
                e.action->cancel();
            }
    }
    paused_.clear();
    if (!updating_) compact();
}

void ActionManager::compact() {
    if (dirty_.empty()) return;  // most frames finish nothing: keep the tables as they are
    // Only tidies the tables here; nothing in this loop can call back into the manager.
    for (size_t slot : dirty_) {
        TargetActions& t = targets_[slot];
        t.dirty = false;
        auto& entries = t.entries;
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].removed) {
                stopped_.push_back(std::move(entries[i].action));
            } else {
                if (kept != i) entries[kept] = std::move(entries[i]);
                ++kept;
            }
        }
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
        if (entries.empty()) {
            index_.erase(t.target.get());
            released_.push_back(std::move(t.target));
            t.paused = false;
            if (spareEntries_.size() < kMaxSpareEntryLists) spareEntries_.push_back(std::move(entries));
            entries = {};
            ++dead_;
        }
    }
    dirty_.clear();
    if (dead_ * 4 > targets_.size()) sweep();

    // The tables are consistent: now stop and let go, which may run destructors that come back to
    // the manager (and compact again). Locals, so such a nested compact has the members to itself;
    // their capacity goes back to the members afterwards.
    std::vector<RefPtr<Action>> stopped = std::exchange(stopped_, {});
    std::vector<RefPtr<Node>> released = std::exchange(released_, {});
    for (auto& a : stopped)
        if (!runsAgain(a.get())) a->stop();
    stopped.clear();
    released.clear();
    if (stopped.capacity() > stopped_.capacity()) stopped_.swap(stopped);
    if (released.capacity() > released_.capacity()) released_.swap(released);
}

bool ActionManager::runsAgain(const Action* action) const {
    // A kept action started again in the frame it ended or was stopped in: its old entry is gone, and
    // stopping it now would cut the new run off from its node.
    if (const TargetActions* t = find(action->getTarget()))
        for (const auto& e : t->entries)
            if (e.action.get() == action) return true;  // every entry left after tidying runs
    return false;
}

void ActionManager::sweep() {
    // Drops the dead slots, keeping the order of the live ones; moving a slot moves pointers only.
    size_t kept = 0;
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (!targets_[i].target) continue;
        if (kept != i) {
            targets_[kept] = std::move(targets_[i]);
            index_.set(targets_[kept].target.get(), kept);
        }
        ++kept;
    }
    targets_.erase(targets_.begin() + static_cast<std::ptrdiff_t>(kept), targets_.end());
    dead_ = 0;
}

}  // namespace eng
