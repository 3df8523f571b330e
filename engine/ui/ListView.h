// ListView: a vertical list of items (its children, in list order from the top) that scrolls by
// dragging, keeps moving after a flick while slowing down, and stops at its ends (or, with bounce,
// may be pulled past them and springs back). Items outside the view are clipped.
#pragma once

#include <vector>

#include "engine/ui/ScrollLayout.h"

namespace eng {

class ListView : public ScrollLayout {
public:
    enum class Gravity { LEFT, CENTER_HORIZONTAL, RIGHT };

    static ListView* create();
    bool init() override;
    const char* typeName() const override { return "ListView"; }

    // ---- items ------------------------------------------------------------------------------
    /// Appends `item` as a child and as the last item; the list sets its position from now on.
    void pushBackCustomItem(Node* item);
    /// Inserts at `index` (clamped to the end).
    void insertCustomItem(Node* item, size_t index);
    /// Removes (with cleanup) the item at `index`; out of range does nothing.
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    /// The items in list order (top first).
    std::vector<Node*> getItems() const;
    Node* getItem(size_t index) const;
    size_t getItemCount() const { return getItems().size(); }
    /// Position of `item` in the list, or -1.
    long getIndex(const Node* item) const;

    /// Vertical gap between items, design units.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }

    // ---- scrolling --------------------------------------------------------------------------
    /// How far the content is scrolled down from the top: 0 shows the first item at the top,
    /// getMaxScrollOffset() the last at the bottom. Outside that range only while bouncing.
    float getScrollOffset() const { return offset_; }
    float getMaxScrollOffset() const;
    /// Height of all items and margins.
    float getInnerHeight() const;
    /// Jumps (clamped) and stops any motion.
    void setScrollOffset(float offset);
    void jumpToTop() { setScrollOffset(0); }
    void jumpToBottom() { setScrollOffset(getMaxScrollOffset()); }
    /// Dragged, coasting after a flick, or springing back.
    bool isScrolling() const { return isDragging() || velocity_ != 0 || springing_; }
    /// Places the items for the current offset (done every frame and after each change).
    void doLayout();

    ListView();

protected:
    void onSizeChanged() override { doLayout(); }
    void onTouchDown() override;
    void onDragged(Vec2 delta) override;
    void onDragReleased(Vec2 velocity) override;
    void onTapReleased() override { startSpringBack(); }
    void step(float dt) override;

private:
    void pruneItems();
    void startSpringBack();

    std::vector<RefPtr<Node>> items_;
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    bool bounce_ = false;
    bool inertia_ = true;
    float offset_ = 0;
    float velocity_ = 0;  // offset units per second while coasting
    bool springing_ = false;
    float springFrom_ = 0, springTo_ = 0, springTime_ = 0;
};

}  // namespace eng
