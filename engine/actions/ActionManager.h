// Runs the actions of every node, one step a frame; stop, stop-by-tag, pause and resume by target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/TargetIndex.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace eng {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` (both retained while it runs). It first advances next frame.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    /// Stops every action of every target (the director's reset).
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    /// The actions of `target` in the order they were started (the node dump lists them).
    std::vector<Action*> actionsOf(const Node* target) const;

    /// Paused state outlives the target's actions: actions started later on a paused target wait too.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;
    /// Forgets a target's paused state (its node is going away).
    void forgetTarget(const Node* target);

    /// Called by the scheduler as `frame` begins, so actions started by that frame's queued work,
    /// updates and timers also wait for the next frame.
    void beginFrame(uint64_t frame) { currentFrame_ = frame; }
    /// One frame: steps every action started before `frame`, removes the finished ones.
    void update(float dt, uint64_t frame);
    size_t totalActions() const;

private:
    struct Entry {
        RefPtr<Action> action;
        uint64_t startFrame;
        bool removed = false;
    };
    struct TargetActions {
        RefPtr<Node> target;  // null: a dead slot, skipped until the next sweep drops it
        std::vector<Entry> entries;
        bool paused = false;  // mirrors paused_ for this target, so a frame asks no set
        bool dirty = false;   // listed in dirty_: some entry was marked removed
    };
    // Insertion-ordered slots of targets (the stepping order); the index finds a target's slot.
    // A target whose last action ends leaves a dead slot behind, so no other slot moves; the dead
    // are swept out, in order, once they are a quarter of the slots.
    std::vector<TargetActions> targets_;
    TargetIndex index_;
    std::unordered_set<const Node*> paused_;
    std::vector<size_t> dirty_;  // slots with entries marked removed since the last compact
    size_t dead_ = 0;            // dead slots in targets_
    // Kept between compacts for their capacity: a warm manager allocates nothing to tidy up.
    std::vector<std::vector<Entry>> spareEntries_;  // the entry lists of dead slots, for new targets
    std::vector<RefPtr<Action>> stopped_;           // removed actions, stopped once the tables are tidy
    std::vector<RefPtr<Node>> released_;            // targets of dead slots, released after that
    uint64_t currentFrame_ = 0;
    bool updating_ = false;

    TargetActions* find(const Node* target);
    const TargetActions* find(const Node* target) const;
    void markRemoved(size_t slot, Entry& entry);
    void compact();
    bool runsAgain(const Action* action) const;
    void sweep();
};

}  // namespace eng
