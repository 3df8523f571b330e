// Widget touch handling, states and custom sizes.
#include "engine/ui/Widget.h"

#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace eng {

Widget::Widget() = default;

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// ---- states ---------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // A press in progress stays claimed by the dispatcher; its release reports CANCELED.
    if (!enabled_) highlighted_ = false;
    markContentChanged();
    onPressStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    markContentChanged();
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    markContentChanged();
    onPressStateChanged();
}

Widget::Look Widget::currentLook() const {
    // Disabled wins over pressed. A widget that is enabled but not bright looks disabled and can
    // still take touches, since onTouchBegan tests enabled_ and not bright_.
    if (!enabled_ || !bright_) return Look::Disabled;
    return highlighted_ ? Look::Pressed : Look::Normal;
}

// ---- size -----------------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // Goes to Node directly: Widget::setContentSize would overwrite customSize_, which must
    // survive until the size is fixed again.
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateSizeFromRenderer() {
    if (ignoreSize_) Node::setContentSize(getVirtualRendererSize());
    onSizeChanged();
}

// Call it only when the mode really changes. A second call with true would save the ignoreSize_
// that the first one set to false, and switching back would no longer return to the content's own
// size.
void Widget::fixSizeForScale9(bool scale9) {
    if (scale9) {
        ignoreSizeBeforeScale9_ = ignoreSize_;
        // Without a custom size the box starts at the current size instead of collapsing to 0 x 0.
        if (customSize_ == Size{}) customSize_ = getContentSize();
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(ignoreSizeBeforeScale9_);
    }
}

SpriteFrame* Widget::resolvePicture(const std::string& name, TextureResType type) {
    if (name.empty()) return nullptr;
    if (type == TextureResType::PLIST) return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    Texture2D* texture = TextureCache::getInstance().addImage(name);
    return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

// ---- listener -------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
        // The dispatcher no longer tells us about the release, so end the press here.
        if (pressing_ && !pressCancelled_) {
            highlighted_ = false;
            onPressStateChanged();
            RefPtr<Widget> keep(this);
            notifyTouchEvent(TouchEventType::CANCELED);
        }
        resetPress();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::registerListener() {
    if (listener_) return;
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(swallow_);
    // The callbacks hold a plain `this`: the widget owns the listener, so a counted reference back
    // would be a cycle. The listener must therefore leave the dispatcher before the widget is
    // gone.
    l->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t, false); };
    l->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t, true); };
    listener_ = l;
    Director::getInstance()->getEventDispatcher().addListenerWithSceneGraphPriority(l, this);
}

void Widget::unregisterListener() {
    if (!listener_) return;
    // During shutdown the Director may already be gone; then only our reference is dropped.
    if (Director* d = Director::getInstanceIfAlive()) d->getEventDispatcher().removeListener(listener_.get());
    listener_.reset();
}

void Widget::onEnter() {
    Node::onEnter();
    // A cleanup (removal from a parent) drops our listener; a widget added again gets a new one.
    if (touchEnabled_) registerListener();
}

void Widget::cleanup() {
    Node::cleanup();  // removes our listener from the dispatcher
    listener_.reset();
    highlighted_ = false;
    // A press cut off by removal ends without CANCELED; with pressing_ false, its later moves and
    // release are ignored.
    resetPress();
}

void Widget::resetPress() {
    pressing_ = false;
    pressCancelled_ = false;
}

// ---- hit testing ----------------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    // In node space the box is upright whatever the widget's rotation or scale, so a plain
    // rectangle test is enough.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).contains(local);
}

bool Widget::isTouchableAt(const Vec2& worldPoint) const {
    if (!isVisibleInTree() || !hitTest(worldPoint)) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        // Each clipping ancestor must contain the point too: a button scrolled out of a list's box
        // cannot be pressed, although its own box is hit.
        if (!n->isClippingEnabled()) continue;
        Vec2 local = n->convertToNodeSpace(worldPoint);
        const Size& s = n->getContentSize();
        if (!Rect(0, 0, s.width, s.height).contains(local)) return false;
    }
    return true;
}

// ---- touch events ---------------------------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch) {
    // A second finger is refused while a press is running, so the press state describes one touch.
    if (pressing_ || !enabled_ || !touchEnabled_ || !isTouchableAt(touch->getLocation())) return false;
    RefPtr<Widget> keep(this);
    pressing_ = true;
    pressCancelled_ = false;
    touchBegan_ = touchMoved_ = touch->getLocation();
    setHighlighted(true);
    onOwnTouchEvent(TouchEventType::BEGAN, touch);
    notifyTouchEvent(TouchEventType::BEGAN);
    // A callback may have removed the widget or switched touch off. The scroll view must then not
    // start tracking a touch whose end would not be passed on.
    if (pressing_) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (!pressing_) return;
    RefPtr<Widget> keep(this);
    touchMoved_ = touch->getLocation();
    onOwnTouchEvent(TouchEventType::MOVED, touch);
    // The scroll view sees the move first: it may turn the press into a drag (cancelTouch).
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // A cancelled press has still been passed to the parents above, so a scroll view keeps
    // following the finger; the widget's own callback gets no more moves.
    if (pressCancelled_ || !pressing_) return;
    setHighlighted(enabled_ && isTouchableAt(touchMoved_));
    notifyTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, bool platformCancelled) {
    if (!pressing_) return;
    RefPtr<Widget> keep(this);
    touchEnded_ = touch->getLocation();
    bool wasCancelled = pressCancelled_;
    // Reset before the callbacks, so code called from here finds the press over and
    // setTouchEnabled(false) sends no second CANCELED.
    resetPress();
    onOwnTouchEvent(platformCancelled ? TouchEventType::CANCELED : TouchEventType::ENDED, touch);
    propagateTouchEvent(platformCancelled ? TouchEventType::CANCELED : TouchEventType::ENDED, this, touch);
    if (wasCancelled) return;
    setHighlighted(false);
    // The calls above may have removed or disabled the widget, so its state is tested anew. A
    // release outside it, or after it stopped running, becomes CANCELED and makes no click.
    bool inside = !platformCancelled && enabled_ && touchEnabled_ && isRunning() && isTouchableAt(touchEnded_);
    notifyTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::cancelTouch() {
    if (!pressing_ || pressCancelled_) return;
    RefPtr<Widget> keep(this);
    // pressing_ stays true: the moves and the release must still reach the scroll view that took
    // over the touch, and onTouchEnded must know that CANCELED was sent.
    pressCancelled_ = true;
    setHighlighted(false);
    notifyTouchEvent(TouchEventType::CANCELED);
}

void Widget::notifyTouchEvent(TouchEventType type) {
    // Copies: a callback may replace itself or drop the last reference to the widget's owner.
    if (touchCallback_) {
        TouchCallback cb = touchCallback_;
        cb(this, type);
    }
    if (type == TouchEventType::ENDED && clickCallback_) {
        ClickCallback cb = clickCallback_;
        cb(this);
    }
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagate_) return;
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* w = dynamic_cast<Widget*>(n)) {
            // Plain nodes are skipped and the nearest Widget above gets the event; its
            // interceptTouchEvent decides whether it climbs further.
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Relays with the original sender, so a ScrollLayout further up knows which widget to cancel.
    // Its override does not relay, which ends the climb.
    propagateTouchEvent(type, sender, touch);
}

}  // namespace eng
