/*
 * Stores keys in parallel arrays and interpolates between them. Sampling finds the last key at or
 * before a time, then moves each channel towards the next key along that key's curve. The curve
 * kind belongs to the key but control points belong to key and channel, so a Bezier key needs
 * setBezier for each of its channels.
 */
#include "skeleton/keyframes.h"

#include <algorithm>

namespace skel {
namespace {

float cubic(float p0, float p1, float p2, float p3, float s) {
    float r = 1 - s;
    return r * r * r * p0 + 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s * p3;
}

}  // namespace

void KeyFrames::addFrame(float time, const float* values) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + channels_);
    curves_.push_back(Curve::Linear);
    // Room is kept for linear keys too, so a control point's place follows from key and channel
    // alone.
    bezier_.resize(bezier_.size() + size_t(channels_) * 4, 0.0f);
}

void KeyFrames::setBezier(size_t frame, int channel, float cx1, float cy1, float cx2, float cy2) {
    curves_[frame] = Curve::Bezier;
    float* b = &bezier_[(frame * size_t(channels_) + size_t(channel)) * 4];
    b[0] = cx1;
    b[1] = cy1;
    b[2] = cx2;
    b[3] = cy2;
}

int KeyFrames::frameAt(float time) const {
    if (times_.empty() || time < times_.front()) return -1;
    // Last key whose time is <= `time`.
    auto it = std::upper_bound(times_.begin(), times_.end(), time);
    return int(it - times_.begin()) - 1;
}

float KeyFrames::sampleChannel(size_t frame, int channel, float time) const {
    const float v1 = values(frame)[channel];
    if (frame + 1 >= times_.size() || curves_[frame] == Curve::Stepped) return v1;
    const float t1 = times_[frame], t2 = times_[frame + 1];
    const float v2 = values(frame + 1)[channel];
    // Keys sharing a time form a jump; this also avoids dividing by zero.
    if (t2 <= t1) return v2;
    if (curves_[frame] == Curve::Linear) return v1 + (v2 - v1) * ((time - t1) / (t2 - t1));
    const float* b = &bezier_[(frame * size_t(channels_) + size_t(channel)) * 4];
    // Control times are kept inside the segment so X(s) is monotonic and one s answers each time.
    const float cx1 = std::clamp(b[0], t1, t2), cx2 = std::clamp(b[2], t1, t2);
    // Halves the range of s until X(s) meets `time`; 24 rounds narrow it to about 1/16,000,000.
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        float mid = (lo + hi) * 0.5f;
        if (cubic(t1, cx1, cx2, t2, mid) < time) lo = mid;
        else hi = mid;
    }
    return cubic(v1, b[1], b[3], v2, (lo + hi) * 0.5f);
}

void KeyFrames::sample(float time, float* out) const {
    int frame = std::max(frameAt(time), 0);
    for (int c = 0; c < channels_; ++c) out[c] = sampleChannel(size_t(frame), c, time);
}

}  // namespace skel
