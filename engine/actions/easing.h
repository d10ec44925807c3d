// Easing curves: each maps progress t in 0..1 to eased progress, with f(0) = 0 and f(1) = 1.
// Pure functions; the ease actions (ease_actions.h) wrap an action with one of them.
#pragma once

namespace stage::easing {

float linear(float t);
// Polynomial ease with `rate` (t^rate and its mirror).
float easeIn(float t, float rate);
float easeOut(float t, float rate);
float easeInOut(float t, float rate);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);
float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);
float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);
// Overshoots before (In) or after (Out) settling.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
// Springs around the end (Out) or the start (In); `period` sets the wobble (0.3 is the usual).
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

}  // namespace stage::easing
