// Node: the scene-graph element every visible thing derives from. Holds its children (drawn in order
// of z, then insertion), transform (position, anchor, size, scale, rotation, skew), visibility,
// opacity and colour that cascade to children, tags, names and user data, and runs actions and timers.
// Drawing goes through `draw` with the node's world transform; input and scheduling live in runtime/.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace stage {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;

    // Makes an empty, autoreleased node.
    static Node* create();
    // Number of nodes alive in the process (for leak checks in tests and benchmarks).
    static int64_t liveCount();
    // Second construction phase; subclasses call the parent's init first.
    virtual bool init();
    ~Node() override;

    // ---- hierarchy
    // Adds `child` (retained) with z-order `z` and `tag`; a child can have only one parent.
    void addChild(Node* child, int z = 0, int tag = kNoTag);
    // Removes `child` (released); `cleanup` stops its actions and timers.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // First child with this tag / name, or null (direct children only).
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // Changes this node's z-order among its siblings (it then goes after siblings of the same z).
    void setLocalZOrder(int z);
    // Puts the children in drawing order (z, then insertion) now; drawing does this by itself.
    void sortAllChildren();
    int getLocalZOrder() const { return z_; }
    // The scene this node is in, or null when not attached to a running scene.
    Scene* getScene() const;

    // ---- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    // Arbitrary value the app attaches (e.g. an index).
    void setUserData(std::any data) { userData_ = std::move(data); }
    const std::any& getUserData() const { return userData_; }
    // Integer shorthand for user data; 0 when unset or not an int.
    void setUserValue(int value) { userData_ = value; }
    int getUserValue() const;

    // ---- geometry (design units, degrees; rotation is clockwise as on screen)
    void setPosition(Vec2 p) {
        if (p == position_) return;
        position_ = p;
        markTransformDirty();
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Anchor in fractions of the content size (0,0 bottom left; 0.5,0.5 centre).
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // Untransformed size of the node's content.
    virtual void setContentSize(Size size);
    Size getContentSize() const { return size_; }
    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float sx);
    void setScaleY(float sy);
    // Uniform scale (x scale; meaningful when x and y match).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) {
        if (degrees == rotation_) return;
        rotation_ = degrees;
        markTransformDirty();
    }
    float getRotation() const { return rotation_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    // When true (default false) the anchor does not move the node: content starts at the position.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // Transform from this node's space to its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    // Transform from this node's space to world (design) space; cached, recomputed when dirty.
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // Content rectangle in the parent's space (axis-aligned bounds).
    virtual Rect getBoundingBox() const;

    // ---- look
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Opacity 0..255; multiplied into children when cascading (default on).
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // Opacity after multiplying the parents'.
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(Color3B colour);
    Color3B getColor() const { return colour_; }
    Color3B getDisplayedColor() const { return displayedColour_; }
    void setCascadeOpacityEnabled(bool on);
    void setCascadeColorEnabled(bool on);
    // Text this node shows (labels override it; tests and scripts find nodes by it); "" by default.
    virtual std::string getDisplayedText() const { return ""; }

    // ---- actions (see engine/actions/)
    // Starts `action` on this node (retained until it finishes or is stopped); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Number of actions running on this node.
    size_t getNumberOfRunningActions() const;

    // ---- timers (see runtime/scheduler.h); paused with the node
    using TimerCallback = std::function<void(float dt)>;
    // Calls `update(dt)` every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    // Calls `callback(dt)` every `interval` seconds (0 = every frame), `repeat` extra times
    // (kRepeatForever by default) after `delay`; `key` names it for unscheduling.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(TimerCallback callback, float interval, const std::string& key,
                  unsigned repeat = kRepeatForever, float delay = 0);
    // Calls `callback` once after `delay` seconds.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Per-frame hook for scheduleUpdate.
    virtual void update(float dt);
    // Pauses / resumes this node's actions, timers and touch listeners.
    void pause();
    void resume();
    // Stops this node's actions and timers and those of all its children (removal with cleanup).
    virtual void cleanup();

    // ---- lifecycle hooks
    // Called when the node joins / leaves a running scene (children too).
    virtual void onEnter();
    virtual void onExit();
    // Called after the node's scene finished its incoming transition.
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    bool isRunning() const { return running_; }

    // ---- drawing
    // Draws this node and its children: children with z < 0, itself, then the rest.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty);
    // Draws this node's own content with its world transform; default draws nothing.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

protected:
    Node();
    // Node::init, then sized to the visible area and placed by its bottom-left corner: what a scene
    // and a layer are.
    bool initCoveringVisibleArea();
    // Marks the transform (and children's world transforms) out of date.
    void markTransformDirty() {
        transformDirty_ = true;
        worldDirty_ = true;
    }
    // Recomputes displayed opacity/colour for this node and its subtree.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(Color3B parentColour);
    // Called when displayed colour or opacity changed (sprites refresh their vertex colours).
    virtual void onDisplayedColorChanged() {}

private:
    void sortChildrenIfNeeded() { if (childrenNeedSort_) sortAllChildren(); }
    // The node-to-parent transform from position, anchor, scale, rotation and skew.
    AffineTransform computeNodeToParentTransform() const;
    void detachChild(Node* child, size_t index, bool cleanup);

    // The state drawing and actions touch every frame comes first, so a moving node costs few
    // cache lines; names, tags and user data come last.
    Vec2 position_;
    float rotation_ = 0;
    float scaleX_ = 1, scaleY_ = 1;
    float skewX_ = 0, skewY_ = 0;
    Vec2 anchor_;
    Size size_;
    mutable bool transformDirty_ = true;
    mutable bool worldDirty_ = true;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool childrenNeedSort_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool cascadeOpacity_ = true, cascadeColour_ = true;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
    int z_ = 0;
    mutable AffineTransform toParent_;
    mutable AffineTransform toWorld_;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Color3B colour_, displayedColour_;
    uint64_t orderOfArrival_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    std::any userData_;
};

}  // namespace stage
