// ScrollView: a window of `viewSize` onto a larger container node that the user drags, horizontally,
// vertically or both. A release keeps the drag's speed and slows down; past an edge the drag is
// damped (bounce on) and the content springs back inside once let go. What lies outside the view is
// clipped. The node's own content size is the view size; the container's content size is what scrolls.
// Offsets are the container's position in the view's space: (0, 0) shows its bottom-left corner, more
// negative values scroll further right / up into it.
#pragma once

#include <array>
#include <cstddef>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/runtime/touch_listener.h"
#include "engine/scene/node.h"

namespace stage {

class Event;
class ScrollView;
class Touch;

enum class ScrollDirection { None, Horizontal, Vertical, Both };

// Told about every change of the content offset (drag, deceleration, spring-back, setContentOffset).
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    // Kept for callers that implement it; this view does not zoom.
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Node {
public:
    // Seconds an animated offset change and the spring-back back inside take.
    static constexpr float kAnimationSeconds = 0.15f;
    static constexpr float kBounceSeconds = 0.25f;
    // A touch moving farther than this (design units) is a drag, not a tap.
    static constexpr float kDragThreshold = 7;

    // A view of `viewSize` over `container` (null: a new empty node). Autoreleased; null on failure.
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool init() override;
    bool init(Size viewSize, Node* container);
    ~ScrollView() override;

    // ---- view and content
    // The visible window (design units); also the node's content size.
    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    // The scrolled node; replacing it drops the old one.
    void setContainer(Node* container);
    Node* getContainer() const { return container_.get(); }
    // Size of what scrolls (the container's content size).
    void setContainerSize(Size size);
    Size getContainerSize() const;

    // ---- scrolling
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    // Moves the content to `offset` at once, or over kAnimationSeconds; with bounce off it is kept inside.
    void setContentOffset(Vec2 offset, bool animated = false);
    // Moves the content to `offset` over `seconds`.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    Vec2 getContentOffset() const;
    // The offset range that keeps the content inside the view (min ≤ offset ≤ max per axis).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // `offset` brought inside that range (a container smaller than the view sits at min).
    Vec2 clampedOffset(Vec2 offset) const;
    // Stops any deceleration or animation and puts the content back inside at once.
    void stopScrolling();

    // ---- behaviour
    // With bounce (default on) the content may be dragged past its edges and springs back.
    void setBounceable(bool bounce) { bounceable_ = bounce; }
    bool isBounceable() const { return bounceable_; }
    // Clip drawing to the view (default on).
    void setClippingToBounds(bool clip) { clipping_ = clip; }
    bool isClippingToBounds() const { return clipping_; }
    // Accept touches (default on).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Not owned; null for none.
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }

    // ---- state
    // A finger is on the view.
    bool isDragging() const { return dragging_; }
    // The finger on the view has moved past kDragThreshold.
    bool isTouchMoved() const { return touchMoved_; }
    // The content is still moving on its own (deceleration or animation).
    bool isScrolling() const { return decelerating_ || animating_; }
    // True if `node` (a descendant of the container) overlaps the view.
    bool isNodeVisible(const Node* node) const;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    // ---- touch handling; subclasses extend these (call the base first)
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Called after every change of the offset, before the delegate hears of it.
    virtual void onScrolled() {}
    // The touch's place in the view's own space.
    Vec2 touchInView(const Touch* touch) const;

private:
    struct Sample {
        double time;
        Vec2 offset;
    };
    void applyOffset(Vec2 offset);
    void startAnimation(Vec2 target, float seconds);
    void startDeceleration();
    void decelerate(float dt);
    void animate(float dt);
    void finishScrolling();
    bool isOutOfBounds(Vec2 offset) const;
    bool isOnScreen() const;
    Vec2 restrictToDirection(Vec2 delta) const;
    void recordSample();
    Vec2 releaseVelocity() const;
    void registerTouchListener();
    void unregisterTouchListener();

    RefPtr<Node> container_;
    RefPtr<TouchListener> listener_;
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;

    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    bool decelerating_ = false;
    Vec2 velocity_;
    bool animating_ = false;
    Vec2 animFrom_, animTo_;
    float animSeconds_ = 0, animElapsed_ = 0;
    // Recent offsets while dragging, oldest overwritten first, to take the release speed from.
    std::array<Sample, 8> samples_{};
    size_t sampleCount_ = 0, sampleNext_ = 0;
    double time_ = 0;
};

}  // namespace stage
