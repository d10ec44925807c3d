// Actions that run over a duration: wait, move, scale, rotate, fade, tint, jump, blink and curves
// (cubic bezier, cardinal spline). The "By" forms are relative to where the target is when they
// start and stack with other movement: two MoveBy on one node add up.
#pragma once

#include <vector>

#include "engine/actions/action.h"
#include "engine/base/geometry.h"

namespace stage {

// Does nothing for its duration.
class Delay : public IntervalAction {
public:
    static Delay* create(float seconds);
    bool init(float seconds) { return initWithDuration(seconds); }
    void update(float) override {}
    Delay* clone() const override;
    Delay* reverse() const override;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float seconds, Vec2 delta);
    bool init(float seconds, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float seconds, Vec2 position);
    bool init(float seconds, Vec2 position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    bool init(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

// Multiplies the scale by the factors over the duration.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float seconds, float scale);
    static ScaleBy* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

// Turns to an angle by the shorter way round (degrees, clockwise positive).
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float seconds, float degrees);
    bool init(float seconds, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0, start_ = 0;
};

// Changes opacity from the current value to `opacity` (0..255).
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    bool init(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    uint8_t end_ = 255, start_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(float seconds, Color3B colour);
    bool init(float seconds, Color3B colour);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;

private:
    Color3B end_, start_;
};

// Adds signed amounts to the colour's channels (clamped to 0..255 as it goes).
class TintBy : public IntervalAction {
public:
    static TintBy* create(float seconds, int16_t dr, int16_t dg, int16_t db);
    bool init(float seconds, int16_t dr, int16_t dg, int16_t db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;

private:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B start_;
};

// Hops `jumps` times along `delta`, each arc `height` high (negative: downwards).
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float seconds, Vec2 delta, float height, int jumps);
    bool init(float seconds, Vec2 delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_, start_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float seconds, Vec2 position, float height, int jumps);
    bool init(float seconds, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

// Shows and hides the target `times` times; restores its visibility when stopped.
class Blink : public IntervalAction {
public:
    static Blink* create(float seconds, int times);
    bool init(float seconds, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    Blink* reverse() const override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

// Cubic bezier from the start through two control points to the end.
struct BezierConfig {
    Vec2 controlPoint1, controlPoint2, endPosition;
};

// Points relative to the start position.
class BezierBy : public IntervalAction {
public:
    static BezierBy* create(float seconds, const BezierConfig& config);
    bool init(float seconds, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float seconds, const BezierConfig& config);
    bool init(float seconds, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }

private:
    BezierConfig absolute_;
};

// Cardinal spline through `points` (parent space); tension 0 is a Catmull-Rom-like curve through
// every point, 1 straight lines. Fewer than two points: the action just waits.
class CardinalSplineTo : public IntervalAction {
public:
    static CardinalSplineTo* create(float seconds, std::vector<Vec2> points, float tension);
    bool init(float seconds, std::vector<Vec2> points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;

    const std::vector<Vec2>& getPoints() const { return points_; }

protected:
    // Moves the target to `position` (the By form adds the start offset and keeps stacking).
    virtual void applyPosition(Vec2 position);
    std::vector<Vec2> points_;
    float tension_ = 0;
    float deltaT_ = 0;
    Vec2 previous_, accumulated_;
};

// Points relative to the start position.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float seconds, std::vector<Vec2> points, float tension);
    void startWithTarget(Node* target) override;
    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;

protected:
    void applyPosition(Vec2 position) override;

private:
    Vec2 start_;
};

}  // namespace stage
