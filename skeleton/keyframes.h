// KeyFrames: the times and values of one timeline, and how each value moves from one key to the
// next: linear, stepped or a cubic Bezier. Bezier control points are kept absolute (time, value);
// the loader converts the normalised 3.x form into that, so one evaluation serves every version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skel {

class KeyFrames {
public:
    enum class Curve : uint8_t { Linear, Stepped, Bezier };

    explicit KeyFrames(int channels) : channels_(channels) {}

    int channels() const { return channels_; }
    size_t size() const { return times_.size(); }
    bool empty() const { return times_.empty(); }
    float time(size_t frame) const { return times_[frame]; }
    float lastTime() const { return times_.empty() ? 0 : times_.back(); }
    const float* values(size_t frame) const { return &values_[frame * size_t(channels_)]; }
    float* values(size_t frame) { return &values_[frame * size_t(channels_)]; }

    // ---- building
    // Appends a key (times must not decrease); its curve to the next key starts linear.
    void addFrame(float time, const float* values);
    void setStepped(size_t frame) { curves_[frame] = Curve::Stepped; }
    // Bezier from key `frame` to the next for one channel, control points in absolute time/value.
    void setBezier(size_t frame, int channel, float cx1, float cy1, float cx2, float cy2);
    Curve curve(size_t frame) const { return curves_[frame]; }

    // ---- evaluation
    // Index of the last key at or before `time`; -1 when `time` lies before the first key.
    int frameAt(float time) const;
    // Writes every channel's value at `time` (clamped to the last key) into `out`; needs a key at
    // or before `time`.
    void sample(float time, float* out) const;
    // Value of one channel between key `frame` and the next at `time`.
    float sampleChannel(size_t frame, int channel, float time) const;

private:
    int channels_;
    std::vector<float> times_;
    std::vector<float> values_;   // channels per key
    std::vector<Curve> curves_;   // per key: curve to the next key
    std::vector<float> bezier_;   // per key and channel: cx1, cy1, cx2, cy2
};

}  // namespace skel
