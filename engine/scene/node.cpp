// Node: hierarchy, transform maths, cascading look, and the bridges to the action manager,
// scheduler and event dispatcher of the stage.
#include "engine/scene/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/action.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"

namespace stage {
namespace {

// Serial number that breaks ties between siblings of equal z. It grows on each add and each change
// of z, so no two calls return the same value.
uint64_t nextOrderOfArrival() {
    static uint64_t counter = 0;
    return ++counter;
}

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// Children retained for the length of a callback pass that may change the child list.
std::vector<RefPtr<Node>> snapshot(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

// The new node belongs to the autorelease pool, so a caller that wants to keep it must retain it
// or add it to a parent.
Node* Node::create() {
    Node* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

namespace {
int64_t liveNodes = 0;
}

Node::Node() { ++liveNodes; }

int64_t Node::liveCount() { return liveNodes; }

bool Node::init() { return true; }

// Position gives the bottom left corner, while scale and rotation still pivot on the centre.
// Node::init is called by its qualified name because overrides such as Layer::init call this
// method; a virtual call would recurse without end.
bool Node::initCoveringVisibleArea() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::get().getVisibleSize());
    return true;
}

// The managers file actions, timers and listeners under this pointer, so they must be dropped
// before the memory goes. A child may outlive its parent through another reference, so its parent_
// is cleared before the release.
Node::~Node() {
    --liveNodes;
    Stage& stage = Stage::get();
    stage.actionManager().removeAllActionsFromTarget(this);
    stage.scheduler().unscheduleAllForTarget(this);
    stage.eventDispatcher().removeListenersForNode(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// ---- hierarchy

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logLine("Node::addChild: null child ignored");
        return;
    }
    if (child == this || child->parent_) {
        logLine("Node::addChild: child already has a parent; ignored");
        return;
    }
    // This reference is the parent's own; detachChild or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    // Adding with kNoTag keeps a tag the child was given earlier.
    if (tag != kNoTag) child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival();
    // An equal z needs no sort, since the newcomer has the highest arrival number. After children
    // at z 0 and 5, adding another 5 leaves the list in order, while adding 3 sets the flag.
    if (!children_.empty() && children_.back()->z_ > z) childrenNeedSort_ = true;
    children_.push_back(child);
    child->markTransformDirty();
    // The inherited look is worked out before onEnter, so the hook already sees it. 255 and white
    // are the neutral factors used when the parent does not cascade.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColour_ ? displayedColour_ : Color3B::white());
    // A child added to a running parent catches up on the hooks it missed. If the parent's
    // transition is still going, the finish hook comes later, with the parent's own pass.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

// The hooks run while the child is still linked, so they can reach its parent and siblings. With
// `cleanup` false the actions and timers survive, and a running child's are merely paused by
// onExit until it enters a tree again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    child->retain();  // keep it alive through its exit hooks
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have changed the list; find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it == children_.end()) {
            // A hook has already removed the child, and that nested call gave back the parent's
            // reference, so only the one taken above is left to release.
            child->release();
            return;
        }
        index = size_t(it - children_.begin());
    }
    // Erasing keeps the order of the remaining children, so no new sort is needed.
    children_.erase(children_.begin() + std::ptrdiff_t(index));
    child->parent_ = nullptr;
    child->release();  // the parent's reference
    child->release();  // ours
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// The list is read afresh on each round, so hooks may add or remove children during the loop; a
// child added by a hook is removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// The parent may hold the last reference, in which case this node is destroyed before the call
// returns.
void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Searches direct children only and returns the first match in list order, so with duplicate tags
// a sort can change which one is found.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // A fresh number places the node above siblings already at the new z. The sort itself waits
    // until the parent is next visited.
    orderOfArrival_ = nextOrderOfArrival();
    if (parent_) parent_->childrenNeedSort_ = true;
}

// std::sort is not stable, but unique arrival numbers make the order total, so siblings of equal z
// stay in the order they were added or last moved.
void Node::sortAllChildren() {
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenNeedSort_ = false;
}

// Null while the node is not running, and also when the topmost ancestor is not a Scene.
Scene* Node::getScene() const {
    if (!running_) return nullptr;
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

int Node::getUserValue() const {
    // The pointer form of any_cast gives null instead of throwing when the data is empty or of
    // another type, so both cases return 0.
    if (const int* value = std::any_cast<int>(&userData_)) return *value;
    return 0;
}

// ---- geometry

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size size) {
    if (size == size_) return;
    size_ = size;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    if (sx == scaleX_) return;
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    if (sy == scaleY_) return;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

AffineTransform Node::computeNodeToParentTransform() const {
    // position * rotation (clockwise on screen) * scale * skew * (-anchor)
    Vec2 anchorPoints = getAnchorPointInPoints();
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        // Angles are clockwise with y pointing up, hence the minus. At 90 degrees and scale 1,
        // cosR is 0 and sinR is -1, so the point (1, 0) turns to (0, -1).
        float radians = -rotation_ * kRadiansPerDegree;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    AffineTransform m{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, 0, 0};
    if (skewX_ != 0 || skewY_ != 0) [[unlikely]] {
        // Multiplied on the right, the skew acts on a point before scale and rotation do.
        AffineTransform skew{1, std::tan(skewY_ * kRadiansPerDegree), std::tan(skewX_ * kRadiansPerDegree), 1, 0, 0};
        m = m * skew;
    }
    // The translation makes the anchor land on `origin`. With position (100, 50), anchor (20, 10)
    // in points and scale 2, tx is 100 - 40 = 60 and ty is 50 - 20 = 30, so the anchor maps back
    // to (100, 50). Ignoring the anchor moves `origin` to (120, 60), which makes them 80 and 40.
    Vec2 origin = ignoreAnchor_ ? position_ + anchorPoints : position_;
    m.tx = origin.x - (m.a * anchorPoints.x + m.c * anchorPoints.y);
    m.ty = origin.y - (m.b * anchorPoints.x + m.d * anchorPoints.y);
    return m;
}

// Fills the same cache as visit, but does not refresh toWorld_, which only visit does.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (transformDirty_) {
        toParent_ = computeNodeToParentTransform();
        transformDirty_ = false;
    }
    return toParent_;
}

// Multiplies up the parent chain instead of returning toWorld_, which is only as recent as the
// last visit. The result is therefore right straight after a move, at a cost that grows with
// depth.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// Covers the node's own content size; children reaching outside it do not count.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

// ---- look

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = 255;
    // Starts from what the parent displays, not from its own setting, so the effect of all
    // cascading ancestors is already included.
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::setColor(Color3B colour) {
    colour_ = colour;
    Color3B parentColour = Color3B::white();
    if (parent_ && parent_->cascadeColour_) parentColour = parent_->displayedColour_;
    updateDisplayedColor(parentColour);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is scaled back to 0..255 and rounded down: 128 under a parent at 128 gives 16384
    // / 255 = 64, while a parent at 255 leaves 128 unchanged.
    displayedOpacity_ = uint8_t(unsigned(opacity_) * parentOpacity / 255);
    onDisplayedColorChanged();
    uint8_t forChildren = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(forChildren);
}

void Node::updateDisplayedColor(Color3B parentColour) {
    displayedColour_ = {uint8_t(unsigned(colour_.r) * parentColour.r / 255),
                        uint8_t(unsigned(colour_.g) * parentColour.g / 255),
                        uint8_t(unsigned(colour_.b) * parentColour.b / 255)};
    onDisplayedColorChanged();
    Color3B forChildren = cascadeColour_ ? displayedColour_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(forChildren);
}

// The node's own displayed opacity does not depend on this flag, so only the children are
// refreshed. Turning it off returns them to their own opacity.
void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    uint8_t forChildren = on ? displayedOpacity_ : 255;
    for (Node* child : children_) child->updateDisplayedOpacity(forChildren);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColour_ = on;
    Color3B forChildren = on ? displayedColour_ : Color3B::white();
    for (Node* child : children_) child->updateDisplayedColor(forChildren);
}

// ---- actions

Action* Node::runAction(Action* action) {
    if (!action) {
        logLine("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node outside the running tree is added paused; the resume in onEnter
    // starts it. The timers below follow the same rule.
    Stage::get().actionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Stage::get().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action that was started on another node is left alone.
    if (action && action->getOriginalTarget() == this) Stage::get().actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Stage::get().actionManager().removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { Stage::get().actionManager().removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Stage::get().actionManager().getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return Stage::get().actionManager().getNumberOfRunningActionsInTarget(this);
}

// ---- timers

void Node::scheduleUpdate() {
    // The lambda holds a bare `this`, so it relies on the destructor unscheduling every timer of
    // the node.
    Stage::get().scheduler().scheduleUpdate(this, 0, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { Stage::get().scheduler().unscheduleUpdate(this); }

void Node::schedule(TimerCallback callback, float interval, const std::string& key, unsigned repeat, float delay) {
    Stage::get().scheduler().schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    Stage::get().scheduler().schedule(std::move(callback), this, 0, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { Stage::get().scheduler().unschedule(key, this); }

void Node::unscheduleAllCallbacks() { Stage::get().scheduler().unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return Stage::get().scheduler().isScheduled(key, this); }

void Node::update(float) {}

// Affects this node alone. Children are paused by their own onExit, not from here.
void Node::pause() {
    Stage& stage = Stage::get();
    stage.actionManager().pauseTarget(this);
    stage.scheduler().pauseTarget(this);
    stage.eventDispatcher().pauseListenersForNode(this);
}

void Node::resume() {
    Stage& stage = Stage::get();
    stage.actionManager().resumeTarget(this);
    stage.scheduler().resumeTarget(this);
    stage.eventDispatcher().resumeListenersForNode(this);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // This loop runs over the live list, not a snapshot, so an override of cleanup must not add or
    // remove siblings.
    for (Node* child : children_) child->cleanup();
}

// ---- lifecycle

void Node::onEnter() {
    // Children enter before this node counts as running. An override must call this base version,
    // or running_ stays false and actions and timers added earlier stay paused.
    transitionFinished_ = false;
    // A hook may remove a sibling that is still to come; the snapshot keeps that sibling alive and
    // the parent check skips it.
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onEnter();
    running_ = true;
    resume();
}

void Node::onExit() {
    // The reverse of onEnter: this node stops first, then its children.
    pause();
    running_ = false;
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onExit();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : snapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

// ---- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!visible_) {
        // parentDirty describes this pass only, so a hidden node has to remember it; otherwise it
        // would reappear at its old place if the parent moved meanwhile.
        if (parentDirty) worldDirty_ = true;  // recompute once shown again
        return;
    }
    // Passed on to the children, because a change here moves the whole subtree even where their
    // local transforms are unchanged.
    bool dirty = parentDirty || worldDirty_ || transformDirty_;
    if (dirty) {
        // Kept in registers: a moved node's local transform goes straight into its world one.
        AffineTransform local = toParent_;
        if (transformDirty_) {
            local = computeNodeToParentTransform();
            toParent_ = local;
            transformDirty_ = false;
        }
        toWorld_ = parentToWorld * local;
        worldDirty_ = false;
    }
    if (children_.empty()) {
        draw(renderer, toWorld_);
        return;
    }
    sortChildrenIfNeeded();
    // With children at z -1, 0 and 2, the first is drawn behind this node and the others over it.
    // This needs the sorted list, and since `n` is read once, drawing must not change the
    // children.
    size_t i = 0, n = children_.size();
    for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, toWorld_, dirty);
    draw(renderer, toWorld_);
    for (; i < n; ++i) children_[i]->visit(renderer, toWorld_, dirty);
}

void Node::draw(Renderer&, const AffineTransform&) {}

}  // namespace stage
