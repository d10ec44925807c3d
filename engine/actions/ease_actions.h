// Ease actions: wrap an interval action and bend its progress with a curve from easing.h.
// `EaseElasticOut::create(ScaleTo::create(1, 1.2f), 0.3f)` springs into place.
#pragma once

#include "engine/actions/action.h"
#include "engine/base/ref.h"

namespace stage {

// Which curve an ease action applies.
enum class EaseCurve {
    In, Out, InOut,  // polynomial with a rate
    SineIn, SineOut, SineInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    QuadraticIn, QuadraticOut, QuadraticInOut,
    CubicIn, CubicOut, CubicInOut,
    CircleIn, CircleOut, CircleInOut,
    BackIn, BackOut, BackInOut,
    BounceIn, BounceOut, BounceInOut,
    ElasticIn, ElasticOut, ElasticInOut,
};

// The curve with its parameter (rate for In/Out/InOut, period for the elastic ones).
float applyEase(EaseCurve curve, float parameter, float t);
// The curve that plays `curve` backwards in time (In <-> Out).
EaseCurve reversedEase(EaseCurve curve);

class ActionEase : public IntervalAction {
public:
    // Wraps `inner` (retained) with `curve`; `parameter` is the rate or period where the curve has one.
    static ActionEase* create(IntervalAction* inner, EaseCurve curve, float parameter = 0);
    bool init(IntervalAction* inner, EaseCurve curve, float parameter);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override;
    ActionEase* reverse() const override;

    IntervalAction* getInnerAction() const { return inner_.get(); }
    EaseCurve getCurve() const { return curve_; }

private:
    RefPtr<IntervalAction> inner_;
    EaseCurve curve_ = EaseCurve::In;
    float parameter_ = 0;
};

namespace detail {
// One named wrapper per curve: `Name::create(inner)` (or with the curve's parameter).
template <EaseCurve Curve>
struct EaseMaker {
    static ActionEase* create(IntervalAction* inner) { return ActionEase::create(inner, Curve, 0); }
};
template <EaseCurve Curve>
struct RatedEaseMaker {
    static ActionEase* create(IntervalAction* inner, float rate) { return ActionEase::create(inner, Curve, rate); }
};
template <EaseCurve Curve>
struct ElasticEaseMaker {
    static ActionEase* create(IntervalAction* inner, float period = 0.3f) {
        return ActionEase::create(inner, Curve, period);
    }
};
}  // namespace detail

using EaseIn = detail::RatedEaseMaker<EaseCurve::In>;
using EaseOut = detail::RatedEaseMaker<EaseCurve::Out>;
using EaseInOut = detail::RatedEaseMaker<EaseCurve::InOut>;
using EaseSineIn = detail::EaseMaker<EaseCurve::SineIn>;
using EaseSineOut = detail::EaseMaker<EaseCurve::SineOut>;
using EaseSineInOut = detail::EaseMaker<EaseCurve::SineInOut>;
using EaseExponentialIn = detail::EaseMaker<EaseCurve::ExponentialIn>;
using EaseExponentialOut = detail::EaseMaker<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = detail::EaseMaker<EaseCurve::ExponentialInOut>;
using EaseQuadraticIn = detail::EaseMaker<EaseCurve::QuadraticIn>;
using EaseQuadraticOut = detail::EaseMaker<EaseCurve::QuadraticOut>;
using EaseQuadraticInOut = detail::EaseMaker<EaseCurve::QuadraticInOut>;
using EaseCubicIn = detail::EaseMaker<EaseCurve::CubicIn>;
using EaseCubicOut = detail::EaseMaker<EaseCurve::CubicOut>;
using EaseCubicInOut = detail::EaseMaker<EaseCurve::CubicInOut>;
using EaseCircleIn = detail::EaseMaker<EaseCurve::CircleIn>;
using EaseCircleOut = detail::EaseMaker<EaseCurve::CircleOut>;
using EaseCircleInOut = detail::EaseMaker<EaseCurve::CircleInOut>;
using EaseBackIn = detail::EaseMaker<EaseCurve::BackIn>;
using EaseBackOut = detail::EaseMaker<EaseCurve::BackOut>;
using EaseBackInOut = detail::EaseMaker<EaseCurve::BackInOut>;
using EaseBounceIn = detail::EaseMaker<EaseCurve::BounceIn>;
using EaseBounceOut = detail::EaseMaker<EaseCurve::BounceOut>;
using EaseBounceInOut = detail::EaseMaker<EaseCurve::BounceInOut>;
using EaseElasticIn = detail::ElasticEaseMaker<EaseCurve::ElasticIn>;
using EaseElasticOut = detail::ElasticEaseMaker<EaseCurve::ElasticOut>;
using EaseElasticInOut = detail::ElasticEaseMaker<EaseCurve::ElasticInOut>;

}  // namespace stage
