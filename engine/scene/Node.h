// The scene-graph node: transform, visibility, opacity and colour, children ordered by z, lifecycle,
// scheduling and actions. Every visible object of the game derives from it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

namespace eng {

class Action;
class Renderer;
class Scene;

/// What a parent hands down while drawing: the cascaded opacity and colour.
struct DrawState {
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // ---- identity ---------------------------------------------------------------------------
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// A short type name for node dumps ("Node", "Sprite", "Button", ...).
    virtual const char* typeName() const { return "Node"; }

    // ---- tree -------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void addChild(Node* child, int z, const std::string& name);
    /// Detaches `child`; with `cleanup` its actions and schedules (and its children's) stop too.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    Node* getParent() const { return parent_; }
    /// Children in drawing order (z-order, then insertion order).
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    /// The first direct child with this name, or null.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// The first node of this name at any depth below this one (depth-first, drawing order), or null.
    Node* findDescendant(const std::string& name) const;
    /// The node at `path` below this one: child names joined by '/' ("bg/startButton"). A path that
    /// starts with "//" finds its first name at any depth, then walks on ("//panel/okButton"). Null
    /// when a step finds nothing; `missingAt` then gets the path up to that step. Scripts, tests and
    /// screens all find nodes this way.
    Node* findByPath(const std::string& path, std::string* missingAt = nullptr) const;
    /// The scene this node belongs to, or null when it is not in a scene.
    Scene* getScene() const;

    // ---- transform --------------------------------------------------------------------------
    /// Position of the anchor point in the parent's space.
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
    /// Normalised point of the content rectangle that sits at the position; (0, 0) bottom left.
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// The x scale; meaningful when both scales are equal.
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    /// Degrees, clockwise on screen.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    /// Local space to the parent's space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    /// World (design) coordinates to this node's local space (origin at its bottom-left corner).
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    /// Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    /// The content rectangle transformed into the parent's space (axis-aligned box).
    Rect getBoundingBox() const;
    /// The content rectangle transformed into world space (axis-aligned box).
    Rect getWorldBoundingBox() const;

    // ---- look -------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    /// True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    /// Opacity after the ancestors' opacities are multiplied in.
    uint8_t getDisplayedOpacity() const;
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color);
    Color3B getDisplayedColor() const;
    /// Whether this node's opacity and colour multiply into its children (default on).
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    int getLocalZOrder() const { return localZ_; }
    void setLocalZOrder(int z);
    /// Children outside the content rectangle are not drawn (list and page views).
    void setClippingEnabled(bool on);
    bool isClippingEnabled() const { return clipping_; }

    // ---- lifecycle --------------------------------------------------------------------------
    /// Called when the node joins a running scene (after its parent); resumes its schedules,
    /// actions and listeners.
    virtual void onEnter();
    /// Called when the node leaves a running scene (before its parent); pauses them.
    virtual void onExit();
    /// Stops actions, schedules and listeners of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // ---- scheduling -------------------------------------------------------------------------
    /// Calls update(dt) every frame from the next frame on.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float dt) {}
    /// A repeating timer named `key` (see Scheduler::schedule for the timing).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    /// Pauses this node's schedules, actions and listeners (not its children's).
    void pause();
    void resume();

    // ---- actions ----------------------------------------------------------------------------
    /// Runs `action` on this node (retained while it runs); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- drawing ----------------------------------------------------------------------------
    /// Draws this node and its subtree. `parentWorld` maps the parent's space to design space.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld, const DrawState& parentState);
    /// Draws only this node; `world` maps its local space to design space.
    virtual void draw(Renderer& renderer, const AffineTransform& world, const DrawState& state) {}

    // ---- inspection (node dumps, tests) -----------------------------------------------------
    /// The text shown by labels and text widgets, else empty.
    virtual std::optional<std::string> debugText() const { return std::nullopt; }
    /// The sprite frame or file shown, else empty.
    virtual std::optional<std::string> debugFrame() const { return std::nullopt; }
    /// Widgets' enabled state, else empty.
    virtual std::optional<bool> debugEnabled() const { return std::nullopt; }
    /// Increases each time the children or z-orders change (hit-test and draw caches use it).
    static uint64_t treeRevision();

    // ---- still layers and change tracking ---------------------------------------------------
    /// A still layer draws its subtree once into a picture of the renderer's and shows that picture,
    /// one quad, until something inside changes (see markContentChanged); a move, fade or tint of
    /// an ancestor re-renders it too. Meant for backgrounds and bars that stay put for many frames;
    /// a subtree that changes every frame only pays for the extra picture. Renderers that cannot
    /// keep pictures draw the subtree directly. A still layer inside another is drawn directly
    /// while the outer one renders.
    void setStillLayer(bool on);
    bool isStillLayer() const { return stillLayer_; }
    /// For a child of a still layer: this child, and every child drawn after it, stay out of the
    /// picture and are drawn over it, live, each frame; their changes leave the picture alone. A
    /// table's felt keeps its decoration in the picture and the cards and chips dealt on it out.
    void setOutsideStillLayer(bool on);
    bool isOutsideStillLayer() const { return outsideLayer_; }
    /// Says this node looks different from now on: its still-layer ancestors render again and the
    /// next frame is drawn. The node's own setters call it; a subclass whose draw() depends on a
    /// state of its own calls it when that state changes.
    void markContentChanged();
    /// Changes with every markContentChanged() inside this still layer (0 when it is none).
    uint64_t stillLayerRevision() const { return stillLayer_ ? layerRevision_ : 0; }
    /// Increases with every visible change anywhere (markContentChanged, scene changes): a frame
    /// loop that saw the same value when it last drew has nothing new to show.
    static uint64_t contentRevision();

    Node();  // public for create(); prefer create()

protected:
    void sortChildren() const;
    /// `part` is drawn by this node's draw() without being a child (a widget's picture or caption):
    /// its changes count as this node's own. A node is the part of one owner at a time.
    void adoptPart(Node* part);

private:
    void insertChild(Node* child, int z);
    // Which part of the node's drawing visitContent() does: all of it, or (for a still layer) what
    // its picture holds, or what is drawn over the picture.
    enum class Part { All, Picture, OverPicture };
    // Draws the node and its subtree, without looking at still layers.
    void visitContent(Renderer& renderer, const AffineTransform& world, const DrawState& parentState, Part part);
    void detachChild(size_t index, bool cleanup);

    std::string name_;
    int tag_ = kInvalidTag;
    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenSorted_ = true;
    uint64_t arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    mutable AffineTransform localTransform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;
    bool clipping_ = false;
    int localZ_ = 0;
    bool running_ = false;
    bool walkingChildren_ = false;
    bool stillLayer_ = false;
    bool outsideLayer_ = false;
    Node* drawnBy_ = nullptr;   // the owner this node is a part of
    std::vector<Node*> parts_;  // parts adopted by this node
    uint64_t layerRevision_ = 0;
};

}  // namespace eng
