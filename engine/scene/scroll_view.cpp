/*
 * Scrolls a container node by changing its position, driven by touches, by update ticks and by
 * direct calls. A drag records offset samples; letting go turns them into a velocity that update
 * slows down, and finishScrolling then starts the spring-back if the content rests outside its
 * range. At most one of decelerating_ and animating_ is set at a time. These movements all pass
 * through applyOffset, which tells the subclass and then the delegate. Touches and ticks are
 * hooked up in onEnter, and a successful init leaves container_ set, which the offset methods
 * depend on.
 */
#include "engine/scene/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch_listener.h"

namespace stage {

namespace {

// Speed kept per 1/60 s while coasting inside the bounds, and past an edge.
constexpr float kCoastDecayPerFrame = 0.95f;
constexpr float kOvershootDecayPerFrame = 0.75f;
// Coasting ends below this speed (design units per second).
constexpr float kStopSpeed = 30;
// Design units per second. At 60 updates per second a coast from this speed covers about 2000
// units inside the bounds: 100 in the first step, each later step 0.95 of the one before.
constexpr float kMaxReleaseSpeed = 6000;
// Only the last moments of a drag set the release speed; a finger that rested longer throws nothing.
constexpr double kReleaseWindowSeconds = 0.1;
// Share of the finger's movement the content follows past an edge.
constexpr float kEdgeDamping = 0.5f;

// Starts fast and arrives with no speed left: half the time already covers 1 - 0.5³ = 0.875 of the
// way.
float easeOutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    return makeAutoreleased<ScrollView>(viewSize, container);
}

bool ScrollView::init() { return init({200, 200}, nullptr); }

bool ScrollView::init(Size viewSize, Node* container) {
    if (!Node::init()) return false;
    setViewSize(viewSize);
    if (!container) container = Node::create();
    if (!container) return false;
    setContainer(container);
    return true;
}

// The listener's callbacks hold a bare `this`, so they must be detached before the object goes
// away.
ScrollView::~ScrollView() { unregisterTouchListener(); }

// ---- view and content

void ScrollView::setViewSize(Size size) { setContentSize(size); }

void ScrollView::setContainer(Node* container) {
    // Refusing null keeps container_ valid once set. Passing the current container changes
    // nothing, so its offset survives.
    if (!container || container == container_.get()) return;
    if (container_) removeChild(container_.get());
    container_ = container;
    // With the anchor at its bottom-left corner, the container's position is the content offset
    // itself. It is reset directly here, so neither onScrolled nor the delegate is called.
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    addChild(container);
}

// The offset is not brought back into the new range here; stopScrolling does that at once.
void ScrollView::setContainerSize(Size size) { container_->setContentSize(size); }

Size ScrollView::getContainerSize() const { return container_->getContentSize(); }

// ---- scrolling

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

// A view 200 high over content 500 high gives -300. Content only 150 high gives +50, above the
// maximum of 0; clampedOffset then returns 50 for any input, which lines the content's top up with
// the view's top.
Vec2 ScrollView::minContainerOffset() const {
    Size view = getViewSize(), content = getContainerSize();
    return {view.width - content.width * container_->getScaleX(), view.height - content.height * container_->getScaleY()};
}

Vec2 ScrollView::clampedOffset(Vec2 offset) const {
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // Max first, then min: content smaller than the view rests at min rather than at max.
    return {std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y)};
}

bool ScrollView::isOutOfBounds(Vec2 offset) const { return clampedOffset(offset) != offset; }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    // With bounce on, a target outside the range is accepted. An animated move springs back after
    // arriving there; an immediate one leaves the content where it was put.
    if (!bounceable_) offset = clampedOffset(offset);
    if (animated) {
        startAnimation(offset, kAnimationSeconds);
        return;
    }
    decelerating_ = animating_ = false;
    applyOffset(offset);
}

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
    if (!bounceable_) offset = clampedOffset(offset);
    startAnimation(offset, seconds);
}

void ScrollView::stopScrolling() {
    // The flags are cleared before applyOffset, so a movement started from within its callbacks is
    // not cancelled afterwards.
    decelerating_ = animating_ = false;
    applyOffset(clampedOffset(getContentOffset()));
}

void ScrollView::applyOffset(Vec2 offset) {
    // An unchanged offset is dropped, so listeners hear of real movement only.
    if (offset == getContentOffset()) return;
    container_->setPosition(offset);
    onScrolled();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::startAnimation(Vec2 target, float seconds) {
    decelerating_ = false;
    // Jumping for zero or negative durations also keeps animate from dividing by zero.
    if (seconds <= 0) {
        animating_ = false;
        applyOffset(target);
        return;
    }
    animating_ = true;
    // Starting from the current offset lets a new animation replace a running one without a jump.
    animFrom_ = getContentOffset();
    animTo_ = target;
    animSeconds_ = seconds;
    animElapsed_ = 0;
}

void ScrollView::startDeceleration() {
    // A tap gets zero velocity but still enters deceleration: the next update finds it below
    // kStopSpeed and calls finishScrolling, which springs back content that was caught past an
    // edge.
    velocity_ = touchMoved_ ? restrictToDirection(releaseVelocity()) : Vec2{};
    animating_ = false;
    decelerating_ = true;
}

void ScrollView::update(float dt) {
    time_ += dt;
    // Deceleration goes first: if it ends past an edge, the spring-back it starts takes its first
    // step in this same update.
    if (decelerating_) decelerate(dt);
    if (animating_) animate(dt);
}

void ScrollView::decelerate(float dt) {
    Vec2 next = getContentOffset() + velocity_ * dt;
    float perFrame = isOutOfBounds(next) ? kOvershootDecayPerFrame : kCoastDecayPerFrame;
    // The exponent counts 1/60 s frames, so the slowdown does not depend on the update rate: a
    // step of 1/30 s keeps 0.95² = 0.9025 of the speed inside the bounds.
    velocity_ = velocity_ * std::pow(perFrame, dt * 60);
    if (!bounceable_) {
        Vec2 inside = clampedOffset(next);
        // Only the axis that hit an edge stops; the other keeps coasting.
        if (inside.x != next.x) velocity_.x = 0;
        if (inside.y != next.y) velocity_.y = 0;
        next = inside;
    }
    applyOffset(next);
    if (velocity_.length() < kStopSpeed) finishScrolling();
}

void ScrollView::animate(float dt) {
    animElapsed_ = std::min(animElapsed_ + dt, animSeconds_);
    if (animElapsed_ >= animSeconds_) {
        applyOffset(animTo_);
        finishScrolling();
        return;
    }
    float t = easeOutCubic(animElapsed_ / animSeconds_);
    applyOffset(animFrom_ + (animTo_ - animFrom_) * t);
}

void ScrollView::finishScrolling() {
    decelerating_ = animating_ = false;
    Vec2 inside = clampedOffset(getContentOffset());
    // The spring-back aims inside the range, so when it arrives this test fails and the motion
    // ends, unless the range changed meanwhile.
    if (bounceable_ && inside != getContentOffset()) startAnimation(inside, kBounceSeconds);
}

// ---- touch

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Turning touches off in mid-drag ends the drag without a throw. Later events of that finger
    // are ignored because dragging_ is false.
    if (!enabled && dragging_) {
        dragging_ = touchMoved_ = false;
        finishScrolling();
    }
}

Vec2 ScrollView::touchInView(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 ScrollView::restrictToDirection(Vec2 delta) const {
    switch (direction_) {
        case ScrollDirection::None: return {};
        case ScrollDirection::Horizontal: return {delta.x, 0};
        case ScrollDirection::Vertical: return {0, delta.y};
        case ScrollDirection::Both: break;
    }
    return delta;
}

bool ScrollView::isOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!touchEnabled_ || dragging_ || !isOnScreen()) return false;
    if (!Rect({0, 0}, getViewSize()).containsPoint(touchInView(touch))) return false;
    // A finger on moving content catches it where it is.
    decelerating_ = animating_ = false;
    dragging_ = true;
    touchMoved_ = false;
    touchId_ = touch->getId();
    // Only the count is reset. sampleNext_ may stay where it is, since releaseVelocity counts
    // backwards from it.
    sampleCount_ = 0;
    recordSample();
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!dragging_ || touch->getId() != touchId_) return;
    Vec2 now = touchInView(touch);
    Vec2 delta;
    if (!touchMoved_) {
        // The first step past the threshold covers the whole way from the touch's start, so the
        // content catches up with the finger. The distance is measured before the direction is
        // applied: a sideways move of 10 in a vertical view counts as a drag yet scrolls nothing.
        Vec2 start = convertToNodeSpace(touch->getStartLocation());
        if (now.distance(start) < kDragThreshold) return;
        touchMoved_ = true;
        delta = now - start;
    } else {
        delta = now - convertToNodeSpace(touch->getPreviousLocation());
    }
    delta = restrictToDirection(delta);
    Vec2 offset = getContentOffset();
    Vec2 next = offset + delta;
    if (bounceable_) {
        Vec2 inside = clampedOffset(next);
        // The whole step is damped once its end lies outside: from -5 with a delta of 20 and a
        // maximum of 0, the content goes to 5, not 15.
        if (inside.x != next.x) next.x = offset.x + delta.x * kEdgeDamping;
        if (inside.y != next.y) next.y = offset.y + delta.y * kEdgeDamping;
    } else {
        next = clampedOffset(next);
    }
    applyOffset(next);
    recordSample();
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!dragging_ || touch->getId() != touchId_) return;
    dragging_ = false;
    // Must run before touchMoved_ is cleared, as it uses the flag to tell a drag from a tap.
    startDeceleration();
    touchMoved_ = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

void ScrollView::recordSample() {
    samples_[sampleNext_] = {time_, getContentOffset()};
    sampleNext_ = (sampleNext_ + 1) % samples_.size();
    sampleCount_ = std::min(sampleCount_ + 1, samples_.size());
}

Vec2 ScrollView::releaseVelocity() const {
    if (sampleCount_ < 2) return {};
    // Reads the ring backwards, 0 being the newest. Adding the size first keeps the unsigned index
    // from wrapping below zero: with sampleNext_ 0, the newest is slot 7.
    auto at = [this](size_t back) { return samples_[(sampleNext_ + samples_.size() - 1 - back) % samples_.size()]; };
    Sample newest = at(0);
    if (time_ - newest.time > kReleaseWindowSeconds) return {};
    Sample oldest = newest;
    // Finds the oldest sample still within the window of the newest. With offsets -40 at 0.92 s,
    // -80 at 1.00 s and an older one at 0.85 s, the speed is -40 / 0.08 = -500.
    for (size_t back = 1; back < sampleCount_; ++back) {
        Sample s = at(back);
        if (newest.time - s.time > kReleaseWindowSeconds) break;
        oldest = s;
    }
    double span = newest.time - oldest.time;
    // time_ advances only in update, so samples taken between two updates share one time and give
    // no speed.
    if (span <= 0) return {};
    Vec2 v = (newest.offset - oldest.offset) / float(span);
    float speed = v.length();
    return speed > kMaxReleaseSpeed ? v * (kMaxReleaseSpeed / speed) : v;
}

void ScrollView::registerTouchListener() {
    if (listener_) return;
    TouchListener* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    listener_ = listener;
    Stage::get().eventDispatcher().addListener(listener, this);
}

void ScrollView::unregisterTouchListener() {
    if (!listener_) return;
    if (listener_->isRegistered()) Stage::get().eventDispatcher().removeListener(listener_.get());
    listener_ = nullptr;
}

// ---- lifecycle and drawing

void ScrollView::onEnter() {
    Node::onEnter();
    registerTouchListener();
    scheduleUpdate();
}

void ScrollView::onExit() {
    unregisterTouchListener();
    // No end event can arrive once the listener is gone; a dragging_ left set would make
    // onTouchBegan refuse every touch after the view is entered again.
    dragging_ = touchMoved_ = false;
    Node::onExit();
}

bool ScrollView::isNodeVisible(const Node* node) const {
    if (!node) return false;
    Rect view = getNodeToWorldTransform().applyToRect(Rect({0, 0}, getViewSize()));
    Rect bounds = node->getNodeToWorldTransform().applyToRect(Rect({0, 0}, node->getContentSize()));
    return view.intersectsRect(bounds);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!clipping_ || !isVisible()) {
        Node::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    // The clip is needed before Node::visit draws anything, so the world transform is worked out
    // here. Each push is matched by the pop after the visit.
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    renderer.pushClip(toWorld.applyToRect(Rect({0, 0}, getViewSize())));
    Node::visit(renderer, parentToWorld, parentDirty);
    renderer.popClip();
}

}  // namespace stage
