// Delivers touches and keys to listeners in priority order.
//
// Order: fixed-priority listeners with priority < 0 (lowest first), then scene-graph listeners (the
// node drawn on top hears first), then fixed-priority listeners with priority > 0. Ties keep the
// order in which listeners were added.
#pragma once

#include <map>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;
class Scene;

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// The listener hears while `node` is running and not paused; it goes when the node does.
    void addListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Priority 0 is reserved for scene-graph listeners.
    void addListenerWithFixedPriority(EventListener* listener, int priority);
    void removeListener(EventListener* listener);
    void removeListenersForNode(Node* node);
    void removeAllListeners();
    void pauseNode(Node* node);
    void resumeNode(Node* node);

    /// The scene whose drawing order ranks scene-graph listeners (the director sets it).
    void setScene(Scene* scene) { scene_ = scene; }

    /// Touches at design coordinates `p`; id tells simultaneous touches apart.
    void dispatchTouchBegan(int id, Vec2 p);
    void dispatchTouchMoved(int id, Vec2 p);
    void dispatchTouchEnded(int id, Vec2 p);
    void dispatchTouchCancelled(int id, Vec2 p);
    void dispatchKey(KeyCode code, bool pressed);

    size_t listenerCount() const;
    /// Touches currently down (ids), for the runner and tests.
    bool hasActiveTouch(int id) const { return touches_.count(id) != 0; }

private:
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type, bool includeSilent = false) const;
    bool hears(const EventListener* l) const;
    void compact();
    void finishTouch(int id, Vec2 p, bool cancelled);

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_set<const Node*> pausedNodes_;
    std::map<int, Touch> touches_;
    Scene* scene_ = nullptr;
    uint64_t order_ = 0;
    int dispatching_ = 0;
};

}  // namespace eng
