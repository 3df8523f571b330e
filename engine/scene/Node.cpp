// Scene-graph node: tree edits, transforms, cascading look, lifecycle, scheduling and actions.
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace eng {
namespace {
uint64_t g_arrival = 0;
uint64_t g_treeRevision = 0;
uint64_t g_contentRevision = 0;  // visible changes
uint64_t g_layerRevisions = 0;   // still layers' revisions, each change a new one
constexpr float kPi = 3.14159265358979323846f;
}  // namespace

Node::Node() = default;

Node::~Node() {
    Director* d = Director::getInstanceIfAlive();
    if (d) {
        d->getScheduler().unscheduleAllForTarget(this);
        d->getEventDispatcher().removeListenersForNode(this);
        d->getActionManager().forgetTarget(this);
    }
    for (auto& c : children_) c->parent_ = nullptr;
    for (Node* p : parts_) p->drawnBy_ = nullptr;
    if (drawnBy_) std::erase(drawnBy_->parts_, this);
}

Node* Node::create() { return makeAutoreleased<Node>(); }
bool Node::init() { return true; }

uint64_t Node::treeRevision() { return g_treeRevision; }
uint64_t Node::contentRevision() { return g_contentRevision; }

// ---- still layers -------------------------------------------------------------------------------

void Node::markContentChanged() {
    // Every still layer on the way up (an outer one shows the inner one's pixels too), up to the
    // first hidden node: above it nothing looks different, and neither does the frame. The walk is
    // as long as the node is deep, never as wide as a subtree.
    ++g_layerRevisions;
    const Node* from = nullptr;
    for (Node* n = this; n; from = n, n = n->parent_ ? n->parent_ : n->drawnBy_) {
        if (n->stillLayer_ && !(from && from->outsideLayer_ && from->parent_ == n))
            n->layerRevision_ = g_layerRevisions;
        if (!n->visible_) return;
    }
    ++g_contentRevision;
}

void Node::setOutsideStillLayer(bool on) {
    if (on == outsideLayer_) return;
    outsideLayer_ = on;
    if (parent_) parent_->markContentChanged();
}

void Node::adoptPart(Node* part) {
    if (!part || part->drawnBy_ == this) return;
    if (part->drawnBy_) std::erase(part->drawnBy_->parts_, part);
    part->drawnBy_ = this;
    parts_.push_back(part);
    markContentChanged();
}

void Node::setStillLayer(bool on) {
    if (on == stillLayer_) return;
    stillLayer_ = on;
    markContentChanged();  // a fresh revision: no picture made for an earlier layer here matches it
}

// ---- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int z) {
    ENG_ASSERT(child != nullptr, "addChild(nullptr): check the create() result before adding it");
    ENG_ASSERT(child->parent_ == nullptr, "the child already has a parent: removeFromParent() it first");
    ENG_ASSERT(child != this, "a node cannot be its own child");
    ENG_ASSERT(!walkingChildren_, "children changed while they are being drawn: defer it to an update");
    insertChild(child, z);
}

void Node::addChild(Node* child, int z, int tag) {
    addChild(child, z);
    child->tag_ = tag;
}

void Node::addChild(Node* child, int z, const std::string& name) {
    addChild(child, z);
    child->name_ = name;
}

void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    child->parent_ = this;
    children_.emplace_back(child);
    childrenSorted_ = false;
    ++g_treeRevision;
    markContentChanged();
    if (running_) child->onEnter();
}

void Node::detachChild(size_t index, bool cleanup) {
    ENG_ASSERT(!walkingChildren_, "children changed while they are being drawn: defer it to an update");
    RefPtr<Node> child = children_[index];  // alive until the end of this function
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    ++g_treeRevision;
    markContentChanged();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    ENG_ASSERT(!walkingChildren_, "children changed while they are being drawn: defer it to an update");
    std::vector<RefPtr<Node>> old;
    old.swap(children_);
    ++g_treeRevision;
    if (!old.empty()) markContentChanged();
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }
void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::sortChildren() const {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        return a->localZ_ != b->localZ_ ? a->localZ_ < b->localZ_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByName(const std::string& name) const {
    sortChildren();
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::findDescendant(const std::string& name) const {
    sortChildren();
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->findDescendant(name)) return n;
    }
    return nullptr;
}

Node* Node::findByPath(const std::string& path, std::string* missingAt) const {
    if (path.empty()) return nullptr;
    Node* node = const_cast<Node*>(this);
    std::string walked;
    size_t at = 0;
    if (path.rfind("//", 0) == 0) {
        at = std::min(path.find('/', 2), path.size());
        walked = path.substr(0, at);
        node = findDescendant(path.substr(2, at - 2));
    }
    while (node && at < path.size()) {
        size_t end = std::min(path.find('/', at), path.size());
        if (end > at) {  // empty steps ("a//b" inside a path, a trailing '/') are skipped
            walked += (walked.empty() ? "" : "/") + path.substr(at, end - at);
            node = node->getChildByName(path.substr(at, end - at));
        }
        at = end + 1;
    }
    if (!node && missingAt) *missingAt = walked;
    return node;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        parent_->childrenSorted_ = false;
        ++g_treeRevision;
        parent_->markContentChanged();
    }
}

// ---- transform ----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    if (p == position_) return;
    position_ = p;
    transformDirty_ = true;
    markContentChanged();
}

void Node::setAnchorPoint(const Vec2& a) {
    if (a == anchor_) return;
    anchor_ = a;
    transformDirty_ = true;
    markContentChanged();
}

void Node::setContentSize(const Size& s) {
    if (s == contentSize_) return;
    contentSize_ = s;
    transformDirty_ = true;
    markContentChanged();
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    transformDirty_ = true;
    markContentChanged();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    transformDirty_ = true;
    markContentChanged();
}

AffineTransform Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        // parent <- translate(position) <- rotate <- scale <- translate(-anchor in points)
        float r = -rotation_ * kPi / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        if (rotation_ == 0) cs = 1, sn = 0;
        float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        t.tx = position_.x - (t.a * ax + t.c * ay);
        t.ty = position_.y - (t.b * ax + t.d * ay);
        localTransform_ = t;
        transformDirty_ = false;
    }
    return localTransform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return getWorldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return getNodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + Vec2{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height});
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// ---- look ---------------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    // Showing or hiding is a change of what the parent shows.
    if (parent_ || drawnBy_)
        (parent_ ? parent_ : drawnBy_)->markContentChanged();
    else
        markContentChanged();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    markContentChanged();
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    markContentChanged();
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (on == cascadeOpacity_) return;
    cascadeOpacity_ = on;
    markContentChanged();
}

void Node::setCascadeColorEnabled(bool on) {
    if (on == cascadeColor_) return;
    cascadeColor_ = on;
    markContentChanged();
}

void Node::setClippingEnabled(bool on) {
    if (on == clipping_) return;
    clipping_ = on;
    markContentChanged();
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeOpacity_) o = o * p->opacity_ / 255;
    return static_cast<uint8_t>(o);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    for (const Node* p = parent_; p; p = p->parent_)
        if (p->cascadeColor_) {
            r = r * p->color_.r / 255;
            g = g * p->color_.g / 255;
            b = b * p->color_.b / 255;
        }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    resume();
    // A copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> kids = getChildren();
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = Director::getInstanceIfAlive()) d->getEventDispatcher().removeListenersForNode(this);
    std::vector<RefPtr<Node>> kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ---- scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    Director::getInstance()->getScheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler().unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_,
                                                     key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance()->getScheduler().unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler().unscheduleAllForTarget(this); }

void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler().pauseTarget(this);
    d->getActionManager().pauseTarget(this);
    d->getEventDispatcher().pauseNode(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler().resumeTarget(this);
    d->getActionManager().resumeTarget(this);
    d->getEventDispatcher().resumeNode(this);
}

// ---- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    ENG_ASSERT(action != nullptr, "runAction(nullptr): an action factory failed; check its arguments");
    ActionManager& am = Director::getInstance()->getActionManager();
    // A node that is not running keeps its actions paused until it enters a scene.
    am.addAction(action, this, !running_ || am.isTargetPaused(this));
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { Director::getInstance()->getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::getInstance()->getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager().removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager().getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState) {
    if (!visible_) return;
    if (stillLayer_) {
        // The picture depends on the subtree and on what comes down from above.
        const LayerStamp stamp{layerRevision_, parentWorld, parentState.opacity, parentState.color};
        bool shown = renderer.drawStillLayer(this, stamp);
        if (!shown && renderer.beginStillLayer(this, stamp)) {
            visitContent(renderer, parentWorld, parentState, Part::Picture);
            renderer.endStillLayer();
            shown = true;
        }
        if (shown) {
            visitContent(renderer, parentWorld, parentState, Part::OverPicture);
            return;
        }
    }
    visitContent(renderer, parentWorld, parentState, Part::All);
}

void Node::visitContent(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState,
                        Part part) {
    AffineTransform world = parentWorld * getNodeToParentTransform();
    DrawState own;
    own.opacity = static_cast<uint8_t>(unsigned(opacity_) * parentState.opacity / 255);
    own.color = {static_cast<uint8_t>(unsigned(color_.r) * parentState.color.r / 255),
                 static_cast<uint8_t>(unsigned(color_.g) * parentState.color.g / 255),
                 static_cast<uint8_t>(unsigned(color_.b) * parentState.color.b / 255)};
    DrawState forChildren{cascadeOpacity_ ? own.opacity : parentState.opacity,
                          cascadeColor_ ? own.color : parentState.color};
    sortChildren();
    // The drawing order is the children below zero, the node itself, the rest; a still layer's
    // picture holds it up to the first child kept outside, which starts what is drawn over it.
    const size_t below =
        size_t(std::find_if(children_.begin(), children_.end(), [](const RefPtr<Node>& c) { return c->localZ_ >= 0; }) -
               children_.begin());
    const size_t steps = children_.size() + 1;
    size_t first = 0, last = steps;
    if (part != Part::All) {
        size_t split = steps;
        for (size_t i = 0; i < children_.size(); ++i)
            if (children_[i]->outsideLayer_) {
                split = i < below ? i : i + 1;
                break;
            }
        if (part == Part::Picture)
            last = split;
        else
            first = split;
    }
    if (first >= last) return;
    if (clipping_) renderer.pushClip(world.applyToRect({0, 0, contentSize_.width, contentSize_.height}));
    walkingChildren_ = true;
    for (size_t step = first; step < last; ++step) {
        if (step == below)
            draw(renderer, world, own);
        else
            children_[step < below ? step : step - 1]->visit(renderer, world, forChildren);
    }
    walkingChildren_ = false;
    if (clipping_) renderer.popClip();
}

}  // namespace eng
