// Touch and keyboard listeners. A listener follows its node: it hears nothing while the node is not
// in the running scene or is paused, and it is removed when the node is cleaned up or destroyed.
#pragma once

#include <functional>
#include <set>

#include "engine/base/Ref.h"
#include "engine/events/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { Touch, Keyboard };
    Type getType() const { return type_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    /// The node whose drawing order sets the priority (null for fixed-priority listeners).
    Node* getNode() const { return node_; }

protected:
    explicit EventListener(Type t) : type_(t) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    Node* node_ = nullptr;  // borrowed; the node removes its listeners when it goes away
    int fixedPriority_ = 0;
    bool registered_ = false;
    bool removed_ = false;
    uint64_t order_ = 0;
};

/// One touch at a time per listener: began claims the touch (return true); moved, ended and
/// cancelled then go to the claimants. A swallowing listener that claims hides the touch from
/// every listener after it.
class TouchListener : public EventListener {
public:
    static TouchListener* create();
    TouchListener() : EventListener(Type::Touch) {}
    bool init() { return true; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool on) { swallow_ = on; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

class KeyboardListener : public EventListener {
public:
    static KeyboardListener* create();
    KeyboardListener() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace eng
