// Interval actions. Movement actions remember where they last put the target, so movement made by
// someone else in between (another action) is added on rather than overwritten.
#include "engine/actions/interval_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"

namespace stage {
namespace {

// Changes a node's position, scale, rotation, opacity, colour or visibility over time. Starting an
// action records the target's current values, and each update computes the new value from that
// record and the progress, not from the previous frame, so rounding does not build up. The "To"
// kinds keep the requested end and work out the difference at start, which lets one action run
// again from another place; most "By" kinds keep the difference itself. Position changes also
// track where they last left the node, so several can run together. Starting must come before
// updating.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    return uint8_t(std::clamp(std::lround(float(from) + (float(to) - float(from)) * t), 0l, 255l));
}

// Rounds to the nearest whole value and holds it within a byte, so large deltas and overshooting
// progress cannot wrap around: 200 + 100 gives 255, not 44.
uint8_t addClamped(uint8_t base, int16_t delta, float t) {
    return uint8_t(std::clamp(std::lround(float(base) + float(delta) * t), 0l, 255l));
}

// Moves `target` to `start + offset`, adding any movement made by others since `previous`.
void moveStacking(Node* target, Vec2& start, Vec2& previous, Vec2 offset) {
    Vec2 now = target->getPosition();
    // Shifts the origin by what others did. If this action last left the node at x = 10 and it is
    // now at 15, a start of 0 becomes 5, and an offset of 20 places it at 25.
    start += now - previous;
    Vec2 next = start + offset;
    target->setPosition(next);
    // Must hold exactly what was set, or the next call would count this action's own step as
    // someone else's movement.
    previous = next;
}

// The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. The curve starts at p0 and
// ends at p3, while c1 and c2 only pull on it.
Vec2 cubicBezier(Vec2 p0, Vec2 c1, Vec2 c2, Vec2 p3, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t);
}

// Runs from p1 at t = 0 to p2 at t = 1; p0 and p3 only shape the slopes at those ends. Tension 0
// gives the Catmull-Rom curve, and tension 1 makes s zero, which leaves straight lines between the
// points.
Vec2 cardinalSplineAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tension, float t) {
    float t2 = t * t, t3 = t2 * t;
    float s = (1 - tension) / 2;
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

}  // namespace

// ---- Delay

Delay* Delay::create(float seconds) { return makeAutoreleased<Delay>(seconds); }
Delay* Delay::clone() const { return create(duration_); }
// Waiting is the same in both directions.
Delay* Delay::reverse() const { return create(duration_); }

// ---- MoveBy / MoveTo

MoveBy* MoveBy::create(float seconds, Vec2 delta) { return makeAutoreleased<MoveBy>(seconds, delta); }

bool MoveBy::init(float seconds, Vec2 delta) {
    delta_ = delta;
    return initWithDuration(seconds);
}

void MoveBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Both begin at the current position, so the first update sees no outside movement unless
    // something moves the node in between.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // Passes the full offset for this progress, not a per-frame step, since the helper adds it to
    // the start.
    if (target_) moveStacking(target_, start_, previous_, delta_ * t);
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float seconds, Vec2 position) {
    return makeAutoreleased<MoveTo>(seconds, position);
}

bool MoveTo::init(float seconds, Vec2 position) {
    end_ = position;
    // The delta stays empty here because it depends on where the target is at start.
    return MoveBy::init(seconds, {});
}

// Turns the requested position into a delta, after which MoveBy's update does the moving. From
// (10, 0) to (50, 20) the delta is (40, 20). A restart works it out afresh.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// ---- ScaleTo / ScaleBy

ScaleTo* ScaleTo::create(float seconds, float scale) { return create(seconds, scale, scale); }
ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(seconds, scaleX, scaleY);
}

bool ScaleTo::init(float seconds, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(seconds);
}

// Each axis keeps its own start and difference, so uneven scales are carried through
// independently.
void ScaleTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + deltaX_ * t, startY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float seconds, float scale) { return create(seconds, scale, scale); }
ScaleBy* ScaleBy::create(float seconds, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleBy>(seconds, scaleX, scaleY);
}

// Here endX_ and endY_ are factors rather than final scales, so the deltas set by the base are
// replaced. A start of 2 with factor 1.5 gives a delta of 1 and ends at 3.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}

ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
ScaleBy* ScaleBy::reverse() const {
    // The reverse divides by the same factor, so 4 becomes 0.25; a factor of zero has no inverse
    // and zero is used instead.
    float rx = endX_ != 0 ? 1 / endX_ : 0, ry = endY_ != 0 ? 1 / endY_ : 0;
    return create(duration_, rx, ry);
}

// ---- RotateTo / RotateBy

RotateTo* RotateTo::create(float seconds, float degrees) { return makeAutoreleased<RotateTo>(seconds, degrees); }

bool RotateTo::init(float seconds, float degrees) {
    end_ = degrees;
    return initWithDuration(seconds);
}

void RotateTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Drops whole turns, keeping the sign, so the loops below need only a few passes to reach the
    // shorter way round. From 350 to 10 the raw difference is -340, which becomes 20, so the node
    // turns forward through 360.
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = end_ - start_;
    while (delta_ > 180) delta_ -= 360;
    while (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    // Lands on the asked angle itself (not an equivalent one a turn away).
    if (target_) target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float seconds, float degrees) { return makeAutoreleased<RotateBy>(seconds, degrees); }

bool RotateBy::init(float seconds, float degrees) {
    delta_ = degrees;
    return initWithDuration(seconds);
}

// The rotation is kept as it is, without dropping turns, because the whole delta is applied: 720
// degrees really turns twice.
void RotateBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

// ---- fades

FadeTo* FadeTo::create(float seconds, uint8_t opacity) { return makeAutoreleased<FadeTo>(seconds, opacity); }

bool FadeTo::init(float seconds, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(seconds);
}

// Only the starting opacity is recorded; the end is already known, so each update blends between
// the two.
void FadeTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}

FadeTo* FadeTo::clone() const { return create(duration_, end_); }

// Uses FadeTo's machinery with full opacity as the end, so it fades from the current opacity and
// does not first make the node transparent.
FadeIn* FadeIn::create(float seconds) {
    return makeAutoreleased<FadeIn>(seconds, uint8_t(255));
}
FadeIn* FadeIn::clone() const { return create(duration_); }
// Reversing gives the opposite fade over the same time, not a return to the opacity recorded at
// start.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float seconds) {
    return makeAutoreleased<FadeOut>(seconds, uint8_t(0));
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// ---- tints

TintTo* TintTo::create(float seconds, Color3B colour) { return makeAutoreleased<TintTo>(seconds, colour); }

bool TintTo::init(float seconds, Color3B colour) {
    end_ = colour;
    return initWithDuration(seconds);
}

// The colour is taken at start, so a tint that follows another one continues from where that one
// ended.
void TintTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_)
        target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

TintTo* TintTo::clone() const { return create(duration_, end_); }

TintBy* TintBy::create(float seconds, int16_t dr, int16_t dg, int16_t db) {
    return makeAutoreleased<TintBy>(seconds, dr, dg, db);
}

bool TintBy::init(float seconds, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(seconds);
}

// Later updates add to this recorded colour, so the deltas are applied once in total and not again
// on each frame.
void TintBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (target_) target_->setColor({addClamped(start_.r, dr_, t), addClamped(start_.g, dg_, t), addClamped(start_.b, db_, t)});
}

TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Negating an int16_t yields an int, hence the casts back to the parameter type.
TintBy* TintBy::reverse() const { return create(duration_, int16_t(-dr_), int16_t(-dg_), int16_t(-db_)); }

// ---- jumps

JumpBy* JumpBy::create(float seconds, Vec2 delta, float height, int jumps) {
    return makeAutoreleased<JumpBy>(seconds, delta, height, jumps);
}

bool JumpBy::init(float seconds, Vec2 delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    // At least one arc, so zero or negative counts still produce a jump.
    jumps_ = std::max(1, jumps);
    return initWithDuration(seconds);
}

void JumpBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Progress within the current jump: with 2 jumps, t = 0.25 gives 0.5, the top of the first
    // arc.
    float frac = std::fmod(t * float(jumps_), 1.0f);
    if (t >= 1) frac = 0;  // land exactly
    // The parabola is 0 at both ends of a jump and reaches height_ in its middle, since 4 * 0.5 *
    // 0.5 is 1. The steady vertical movement is added on top.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    moveStacking(target_, start_, previous_, {delta_.x * t, y});
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the travel is negated; the height stays, so the reversed jump still arcs the same way.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float seconds, Vec2 position, float height, int jumps) {
    return makeAutoreleased<JumpTo>(seconds, position, height, jumps);
}

bool JumpTo::init(float seconds, Vec2 position, float height, int jumps) {
    end_ = position;
    return JumpBy::init(seconds, {}, height, jumps);
}

// The delta is worked out from the current position once the base has recorded it, as MoveTo does.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// ---- Blink

Blink* Blink::create(float seconds, int times) { return makeAutoreleased<Blink>(seconds, times); }

bool Blink::init(float seconds, int times) {
    // Keeps the count at 1 or more, because update divides by it.
    times_ = std::max(1, times);
    return initWithDuration(seconds);
}

void Blink::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    // Remembered so that a hidden node is hidden again when the blinking ends.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and shown in its second. With 2 blinks
    // a slice is 0.5, so the node is hidden up to 0.25 and visible from there to 0.5.
    float slice = 1.0f / float(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

// Restores visibility even when stopped halfway through a hidden phase, and does so before the
// base stop because it needs target_.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    IntervalAction::stop();
}

Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return create(duration_, times_); }

// ---- bezier

BezierBy* BezierBy::create(float seconds, const BezierConfig& config) {
    return makeAutoreleased<BezierBy>(seconds, config);
}

bool BezierBy::init(float seconds, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(seconds);
}

// The control points are offsets from this position, so the curve itself begins at (0, 0).
void BezierBy::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (target_)
        moveStacking(target_, start_, previous_,
                     cubicBezier({0, 0}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked from its end back to the start, relative to the end.
    BezierConfig r;
    // The control points swap as well as shift. With points (0, 100), (50, 100) and end (100, 0),
    // the reverse has (-50, 100), (-100, 100) and end (-100, 0).
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

BezierTo* BezierTo::create(float seconds, const BezierConfig& config) {
    return makeAutoreleased<BezierTo>(seconds, config);
}

bool BezierTo::init(float seconds, const BezierConfig& config) {
    // The absolute points are kept apart because each start overwrites config_ with relative ones;
    // cloning and restarting need the originals.
    absolute_ = config;
    return BezierBy::init(seconds, config);
}

// Subtracts the current position from all three points, so BezierBy's update can treat them as
// offsets.
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 from = target->getPosition();
    config_.controlPoint1 = absolute_.controlPoint1 - from;
    config_.controlPoint2 = absolute_.controlPoint2 - from;
    config_.endPosition = absolute_.endPosition - from;
}

BezierTo* BezierTo::clone() const { return create(duration_, absolute_); }

// ---- cardinal spline

CardinalSplineTo* CardinalSplineTo::create(float seconds, std::vector<Vec2> points, float tension) {
    return makeAutoreleased<CardinalSplineTo>(seconds, std::move(points), tension);
}

bool CardinalSplineTo::init(float seconds, std::vector<Vec2> points, float tension) {
    points_ = std::move(points);
    tension_ = tension;
    // The share of progress for one segment: 5 points make 4 segments of 0.25. With fewer than two
    // points it falls back to 1, which avoids dividing by zero.
    deltaT_ = points_.size() > 1 ? 1.0f / float(points_.size() - 1) : 1.0f;
    return initWithDuration(seconds);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    previous_ = target->getPosition();
    // Cleared on each start so outside movement from an earlier run is not added again.
    accumulated_ = {0, 0};
}

void CardinalSplineTo::update(float t) {
    // A curve needs at least two points; with fewer the target is left where it is.
    if (!target_ || points_.size() < 2) return;
    size_t last = points_.size() - 1;
    size_t p;
    float local;
    if (t >= 1) {
        // At the end every later index clamps to the last point, and a local progress of 1 lands
        // exactly on it.
        p = last;
        local = 1;
    } else {
        // Finds the segment, then the progress within it. With 5 points, t = 0.6 gives segment 2
        // and a local progress of 0.4.
        p = size_t(t / deltaT_);
        local = (t - deltaT_ * float(p)) / deltaT_;
    }
    // Neighbours beyond either end repeat the end point, so the first and last segments also have
    // four points to work with.
    auto at = [&](long i) { return points_[size_t(std::clamp<long>(i, 0, long(last)))]; };
    long i = long(p);
    Vec2 position = cardinalSplineAt(at(i - 1), at(i), at(i + 1), at(i + 2), tension_, local);
    // Add movement made by others since our last step.
    Vec2 now = target_->getPosition();
    // The spline position is computed afresh each time, so outside movement has to be summed over
    // the whole run, not just since the last step.
    accumulated_ += now - previous_;
    applyPosition(position + accumulated_);
}

// Records where the node was placed, which the next update compares with its actual position.
void CardinalSplineTo::applyPosition(Vec2 position) {
    target_->setPosition(position);
    previous_ = position;
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(duration_, points_, tension_); }

CardinalSplineTo* CardinalSplineTo::reverse() const {
    // The points are absolute, so walking back needs only the list in reverse order.
    return create(duration_, std::vector<Vec2>(points_.rbegin(), points_.rend()), tension_);
}

CardinalSplineBy* CardinalSplineBy::create(float seconds, std::vector<Vec2> points, float tension) {
    return makeAutoreleased<CardinalSplineBy>(seconds, std::move(points), tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // Kept to shift the curve, whose points are relative to where the target stood at start.
    start_ = target->getPosition();
}

void CardinalSplineBy::applyPosition(Vec2 position) {
    Vec2 placed = position + start_;
    target_->setPosition(placed);
    // Stores the shifted position, the one the node really has; storing the unshifted one would
    // make the next update count start_ as outside movement.
    previous_ = placed;
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(duration_, points_, tension_); }

CardinalSplineBy* CardinalSplineBy::reverse() const {
    // Walk the same path backwards: relative to the last point.
    std::vector<Vec2> reversed;
    reversed.reserve(points_.size());
    Vec2 end = points_.empty() ? Vec2{} : points_.back();
    // Subtracting the last point makes the reversed path begin at zero: (0, 0), (10, 0), (10, 10)
    // becomes (0, 0), (0, -10), (-10, -10).
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) reversed.push_back(*it - end);
    return create(duration_, std::move(reversed), tension_);
}

}  // namespace stage
