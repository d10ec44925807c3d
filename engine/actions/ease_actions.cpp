// Ease actions: the inner action sees the eased progress.
#include "engine/actions/ease_actions.h"

#include "engine/actions/easing.h"
#include "engine/base/log.h"

namespace stage {

// Plays an interval action with bent progress: the wrapper keeps the clock, and each update turns
// plain progress into eased progress before handing it to the inner action. A switch picks the
// curve by its enum value, and a second switch finds the partner curve needed for playing
// backwards. The wrapper owns a reference to the inner action, passes start and stop on to it, and
// takes its duration from it. The inner action must be started before any update, since it reads
// its starting state from the target then.
float applyEase(EaseCurve curve, float parameter, float t) {
    using namespace easing;
    switch (curve) {
        case EaseCurve::In: return easeIn(t, parameter);
        case EaseCurve::Out: return easeOut(t, parameter);
        case EaseCurve::InOut: return easeInOut(t, parameter);
        case EaseCurve::SineIn: return sineIn(t);
        case EaseCurve::SineOut: return sineOut(t);
        case EaseCurve::SineInOut: return sineInOut(t);
        case EaseCurve::ExponentialIn: return exponentialIn(t);
        case EaseCurve::ExponentialOut: return exponentialOut(t);
        case EaseCurve::ExponentialInOut: return exponentialInOut(t);
        case EaseCurve::QuadraticIn: return quadraticIn(t);
        case EaseCurve::QuadraticOut: return quadraticOut(t);
        case EaseCurve::QuadraticInOut: return quadraticInOut(t);
        case EaseCurve::CubicIn: return cubicIn(t);
        case EaseCurve::CubicOut: return cubicOut(t);
        case EaseCurve::CubicInOut: return cubicInOut(t);
        case EaseCurve::CircleIn: return circleIn(t);
        case EaseCurve::CircleOut: return circleOut(t);
        case EaseCurve::CircleInOut: return circleInOut(t);
        case EaseCurve::BackIn: return backIn(t);
        case EaseCurve::BackOut: return backOut(t);
        case EaseCurve::BackInOut: return backInOut(t);
        case EaseCurve::BounceIn: return bounceIn(t);
        case EaseCurve::BounceOut: return bounceOut(t);
        case EaseCurve::BounceInOut: return bounceInOut(t);
        case EaseCurve::ElasticIn: return elasticIn(t, parameter);
        case EaseCurve::ElasticOut: return elasticOut(t, parameter);
        case EaseCurve::ElasticInOut: return elasticInOut(t, parameter);
    }
    // Each named curve returns inside the switch, so only a value outside the enum gets here, and
    // its progress passes through unchanged.
    return t;
}

// Swapping In and Out makes the reversed action retrace the path. With QuadraticIn, three quarters
// of the way in time is 0.5625 of the path; the reversed action at 0.25 uses QuadraticOut, which
// gives 0.4375, and 1 - 0.4375 is 0.5625 again.
EaseCurve reversedEase(EaseCurve curve) {
    switch (curve) {
        case EaseCurve::In: return EaseCurve::Out;
        case EaseCurve::Out: return EaseCurve::In;
        case EaseCurve::SineIn: return EaseCurve::SineOut;
        case EaseCurve::SineOut: return EaseCurve::SineIn;
        case EaseCurve::ExponentialIn: return EaseCurve::ExponentialOut;
        case EaseCurve::ExponentialOut: return EaseCurve::ExponentialIn;
        case EaseCurve::QuadraticIn: return EaseCurve::QuadraticOut;
        case EaseCurve::QuadraticOut: return EaseCurve::QuadraticIn;
        case EaseCurve::CubicIn: return EaseCurve::CubicOut;
        case EaseCurve::CubicOut: return EaseCurve::CubicIn;
        case EaseCurve::CircleIn: return EaseCurve::CircleOut;
        case EaseCurve::CircleOut: return EaseCurve::CircleIn;
        case EaseCurve::BackIn: return EaseCurve::BackOut;
        case EaseCurve::BackOut: return EaseCurve::BackIn;
        case EaseCurve::BounceIn: return EaseCurve::BounceOut;
        case EaseCurve::BounceOut: return EaseCurve::BounceIn;
        case EaseCurve::ElasticIn: return EaseCurve::ElasticOut;
        case EaseCurve::ElasticOut: return EaseCurve::ElasticIn;
        default: return curve;  // the in-out curves are their own reverse
    }
}

ActionEase* ActionEase::create(IntervalAction* inner, EaseCurve curve, float parameter) {
    return makeAutoreleased<ActionEase>(inner, curve, parameter);
}

// A null action is refused before anything is stored, because the duration is read from it at the
// end.
bool ActionEase::init(IntervalAction* inner, EaseCurve curve, float parameter) {
    if (!inner) {
        logLine("ActionEase: no action to ease");
        return false;
    }
    inner_ = inner;
    curve_ = curve;
    parameter_ = parameter;
    return initWithDuration(inner->getDuration());
}

// The inner action gets the same target, so it can record its starting values from the node it
// will change.
void ActionEase::startWithTarget(Node* target) {
    IntervalAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Undoes the start in the opposite order: inner action first, then the wrapper's own state.
void ActionEase::stop() {
    inner_->stop();
    IntervalAction::stop();
}

// Back and elastic curves leave 0..1 on the way, so the inner action must cope with progress
// slightly below 0 or above 1.
void ActionEase::update(float t) { inner_->update(applyEase(curve_, parameter_, t)); }

// The inner action is cloned too, so the copy and the original never share running state.
ActionEase* ActionEase::clone() const { return create(inner_->clone(), curve_, parameter_); }

// An inner action that returns null for its reverse makes the whole reverse null; checking first
// keeps null away from create.
ActionEase* ActionEase::reverse() const {
    IntervalAction* reversed = inner_->reverse();
    return reversed ? create(reversed, reversedEase(curve_), parameter_) : nullptr;
}

}  // namespace stage
