// Touch and key delivery. Listeners added or removed during a delivery take effect for the next one.
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace eng {

TouchListener* TouchListener::create() { return makeAutoreleased<TouchListener>(); }
KeyboardListener* KeyboardListener::create() { return makeAutoreleased<KeyboardListener>(); }

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENG_ASSERT(listener && node, "a scene-graph listener needs a listener and its node");
    ENG_ASSERT(!listener->registered_, "a listener can be added once; create another for a second node");
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    listener->order_ = ++order_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addListenerWithFixedPriority(EventListener* listener, int priority) {
    ENG_ASSERT(listener, "addListenerWithFixedPriority(nullptr)");
    ENG_ASSERT(priority != 0, "fixed priority 0 is reserved for scene-graph listeners");
    ENG_ASSERT(!listener->registered_, "a listener can be added once");
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = ++order_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (!listener) return;
    listener->removed_ = true;
    compact();
}

void EventDispatcher::removeListenersForNode(Node* node) {
    bool any = false;
    for (auto& l : listeners_)
        if (l->node_ == node) {
            l->removed_ = true;
            l->node_ = nullptr;
            any = true;
        }
    pausedNodes_.erase(node);
    if (any) compact();
}

void EventDispatcher::removeAllListeners() {
    for (auto& l : listeners_) l->removed_ = true;
    compact();
}

void EventDispatcher::pauseNode(Node* node) { pausedNodes_.insert(node); }
void EventDispatcher::resumeNode(Node* node) { pausedNodes_.erase(node); }

size_t EventDispatcher::listenerCount() const {
    return std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed_; });
}

void EventDispatcher::compact() {
    if (dispatching_ > 0) return;
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const RefPtr<EventListener>& l) {
                                        if (l->removed_) l->registered_ = false;
                                        return l->removed_;
                                    }),
                     listeners_.end());
}

bool EventDispatcher::hears(const EventListener* l) const {
    if (l->removed_ || !l->enabled_) return false;
    if (l->fixedPriority_ != 0) return true;
    return l->node_ && l->node_->isRunning() && !pausedNodes_.count(l->node_);
}

namespace {
// Numbers nodes in drawing order: children below z 0, the node, then the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, int>& out, int& next) {
    const auto& kids = node->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(kids[i].get(), out, next);
    out[node] = next++;
    for (; i < kids.size(); ++i) numberInDrawOrder(kids[i].get(), out, next);
}
}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type, bool includeSilent) const {
    std::vector<RefPtr<EventListener>> out;
    bool anySceneGraph = false;
    for (const auto& l : listeners_)
        if (l->type_ == type && !l->removed_ && (includeSilent || hears(l.get()))) {
            out.push_back(l);
            anySceneGraph |= l->fixedPriority_ == 0;
        }
    std::unordered_map<const Node*, int> rank;
    if (anySceneGraph && scene_) {
        int next = 0;
        numberInDrawOrder(scene_, rank, next);
    }
    auto key = [&](const EventListener* l) -> std::pair<int, long> {
        // Band 0: negative fixed; band 1: scene graph (top drawn first); band 2: positive fixed.
        if (l->fixedPriority_ < 0) return {0, l->fixedPriority_};
        if (l->fixedPriority_ > 0) return {2, l->fixedPriority_};
        auto it = rank.find(l->node_);
        return {1, it == rank.end() ? 0L : -static_cast<long>(it->second)};
    };
    std::stable_sort(out.begin(), out.end(), [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
        auto ka = key(a.get()), kb = key(b.get());
        if (ka != kb) return ka < kb;
        // Same node: the listener added last hears first, as if drawn on top.
        return a->fixedPriority_ == 0 ? a->order_ > b->order_ : a->order_ < b->order_;
    });
    return out;
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 p) {
    if (touches_.count(id)) finishTouch(id, touches_.at(id).getLocation(), true);  // a lost release
    auto [it, ok] = touches_.emplace(id, Touch(id, p));
    Touch touch = it->second;
    ++dispatching_;
    Event event;
    for (auto& base : ordered(EventListener::Type::Touch)) {
        auto* l = static_cast<TouchListener*>(base.get());
        if (!hears(l) || !l->onTouchBegan) continue;
        if (l->onTouchBegan(&touch, &event)) {
            l->claimed_.insert(id);
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 p) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(p);
    Touch touch = it->second;
    ++dispatching_;
    Event event;
    for (auto& base : ordered(EventListener::Type::Touch)) {
        auto* l = static_cast<TouchListener*>(base.get());
        if (!l->claimed_.count(id) || !hears(l)) continue;
        if (l->onTouchMoved) l->onTouchMoved(&touch, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

void EventDispatcher::finishTouch(int id, Vec2 p, bool cancelled) {
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    it->second.moveTo(p);
    Touch touch = it->second;
    touches_.erase(it);
    ++dispatching_;
    Event event;
    // Claimants hear the end even if they were paused meanwhile, so no widget stays pressed.
    for (auto& base : ordered(EventListener::Type::Touch, true)) {
        auto* l = static_cast<TouchListener*>(base.get());
        if (!l->claimed_.erase(id) || l->removed_) continue;
        auto& cb = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (cb && !event.isStopped()) cb(&touch, &event);
    }
    --dispatching_;
    compact();
}

void EventDispatcher::dispatchTouchEnded(int id, Vec2 p) { finishTouch(id, p, false); }
void EventDispatcher::dispatchTouchCancelled(int id, Vec2 p) { finishTouch(id, p, true); }

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    ++dispatching_;
    Event event;
    for (auto& base : ordered(EventListener::Type::Keyboard)) {
        auto* l = static_cast<KeyboardListener*>(base.get());
        if (!hears(l)) continue;
        auto& cb = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (cb) cb(code, &event);
        if (event.isStopped()) break;
    }
    --dispatching_;
    compact();
}

}  // namespace eng
