// Widget: the base of the UI widgets. A node that takes touches on its content rectangle and reports
// them as began / moved / ended / cancelled, with enabled, bright and highlighted states.
//
// Touch rules: a touch is taken when it begins inside the widget's content rectangle (tested in the
// widget's own space, so rotation and mirroring are honoured), the widget is enabled and touch-enabled,
// it and every ancestor are visible, and no clipping ancestor cuts the point away. A release inside
// reports ENDED (and the click callback); a release outside, or after the widget was disabled, hidden or
// taken out of the scene meanwhile, reports CANCELED.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/events/EventListener.h"
#include "engine/scene/Node.h"

namespace eng {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    /// Where a picture name is looked up: LOCAL = a file through FileUtils, PLIST = a sprite frame.
    enum class TextureResType { LOCAL, PLIST };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    const char* typeName() const override { return "Widget"; }

    // ---- states -----------------------------------------------------------------------------
    /// A disabled widget ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Not bright shows the disabled look while the widget stays touchable.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// Pressed look; set while a touch is held on the widget.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // ---- touches ----------------------------------------------------------------------------
    /// Registers (or removes) the widget's own touch listener, at scene-graph priority.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// On by default: a touch the widget takes is hidden from the listeners below it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    /// On by default: touches are also shown to the enclosing list or page view (drag to scroll).
    void setPropagateTouchEvents(bool on) { propagate_ = on; }
    bool isPropagateTouchEvents() const { return propagate_; }
    /// Replaces the touch callback (one per widget).
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// Replaces the click callback, called after ENDED.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// True when `worldPoint` (design coordinates) lies in the content rectangle, edges included.
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// hitTest plus visibility of the widget and its ancestors and the clipping ancestors.
    bool isTouchableAt(const Vec2& worldPoint) const;
    /// Ends the current press as CANCELED; the rest of the touch is only shown to scroll views.
    /// Scroll views call it when a drag starts on the widget.
    void cancelTouch();
    /// Design coordinates of the current or last touch.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // ---- size -------------------------------------------------------------------------------
    /// True: the content size follows the widget's picture or text and setContentSize only records a
    /// wish. False: setContentSize fixes the size and the picture is stretched to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    /// The last size asked for with setContentSize.
    const Size& getCustomSize() const { return customSize_; }

    // ---- lifecycle and inspection ------------------------------------------------------------
    void onEnter() override;
    void cleanup() override;
    std::optional<bool> debugEnabled() const override { return enabled_; }

    Widget();

    /// Called by a descendant widget for each of its touch events (when it propagates them). The base
    /// passes them on to the next widget up; scroll views act on them.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

protected:
    /// The size of what the widget shows (picture, text); the content size while ignoring custom sizes.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    /// After the content size changed: lay out the renderers.
    virtual void onSizeChanged() {}
    /// After enabled, bright or highlighted changed: show the matching look.
    virtual void onPressStateChanged() {}
    /// Each event of a touch this widget itself took, before it goes to the callbacks (scroll views).
    virtual void onOwnTouchEvent(TouchEventType type, Touch* touch) {}
    /// Re-reads the picture size when ignoring custom sizes (subclasses call it after a new picture).
    void updateSizeFromRenderer();
    /// The look to show: disabled, pressed or normal.
    enum class Look { Normal, Pressed, Disabled };
    Look currentLook() const;
    /// The picture `name` as a sprite frame (a frame of the cache, or a whole file); null when it cannot
    /// be found (logged by the caches).
    static SpriteFrame* resolvePicture(const std::string& name, TextureResType type);
    /// For setScale9Enabled: fixes the size at the current one unless a size was asked for.
    void fixSizeForScale9(bool scale9);
    /// Hands the event to the nearest widget ancestor's interceptTouchEvent.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    /// Reports an event to the touch callback (and ENDED to the click callback).
    void notifyTouchEvent(TouchEventType type);

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch, bool platformCancelled);
    void registerListener();
    void unregisterListener();
    void resetPress();

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool propagate_ = true;
    bool ignoreSize_ = false;
    bool ignoreSizeBeforeScale9_ = false;
    bool pressing_ = false;        // a touch of ours is down
    bool pressCancelled_ = false;  // cancelTouch() ended it early
    Size customSize_;
    RefPtr<TouchListener> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace eng
