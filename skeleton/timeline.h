// Timelines: the keyed tracks inside an animation. Each one drives one property of one bone or
// slot (or the draw order) at a given time, mixing a fraction `alpha` of the way from the current
// pose. Bone values are relative to the setup pose; slot values are absolute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "skeleton/keyframes.h"

namespace skel {

class Skeleton;
struct VertexAttachment;
struct EventData;

// Before a timeline's first key: Setup puts the property at its setup value (track 0), Current
// leaves whatever lower tracks or earlier frames made of it.
enum class MixBlend : uint8_t { Setup, Current };

// What a timeline drives, for telling which properties a replacing animation does not cover.
enum class Property : uint8_t {
    Rotate, TranslateX, TranslateY, ScaleX, ScaleY, ShearX, ShearY,
    Color, Dark, Attachment, Deform, DrawOrder, IkConstraint,
};
constexpr uint32_t propertyId(Property p, int target) { return (uint32_t(p) << 24) | uint32_t(target & 0xffffff); }

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses `skeleton` at `time` seconds (already wrapped for looping), `alpha` 0..1 of the way.
    virtual void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const = 0;
    // Moves this timeline's properties `alpha` of the way back to their setup values.
    virtual void fadeToSetup(Skeleton& skeleton, float alpha) const = 0;
    // Time of the last key.
    virtual float duration() const = 0;
    // Appends the ids (see propertyId) of the properties this timeline drives.
    virtual void collectProperties(std::vector<uint32_t>& out) const = 0;
};

// rotate, translate, scale, shear and their single-axis forms.
class BoneTimeline : public Timeline {
public:
    enum class Kind : uint8_t { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY };
    // Number of values per key for `kind` (1 or 2).
    static int channelsOf(Kind kind);

    BoneTimeline(Kind kind, int bone, KeyFrames keys) : kind_(kind), bone_(bone), keys_(std::move(keys)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return keys_.lastTime(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    void setValues(Skeleton& skeleton, const float* values, float alpha, bool setup) const;
    Kind kind_;
    int bone_;
    KeyFrames keys_;
};

// Slot colour: rgba, rgb, alpha and the two-colour forms (light rgba or rgb + dark rgb).
class SlotColorTimeline : public Timeline {
public:
    enum class Kind : uint8_t { Rgba, Rgb, Alpha, Rgba2, Rgb2 };
    static int channelsOf(Kind kind);

    SlotColorTimeline(Kind kind, int slot, KeyFrames keys) : kind_(kind), slot_(slot), keys_(std::move(keys)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return keys_.lastTime(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    void setValues(Skeleton& skeleton, const float* values, float alpha) const;
    Kind kind_;
    int slot_;
    KeyFrames keys_;
};

// Stepped attachment switches; a key without a name hides the slot's attachment.
class AttachmentTimeline : public Timeline {
public:
    AttachmentTimeline(int slot, std::vector<float> times, std::vector<std::optional<std::string>> names)
        : slot_(slot), times_(std::move(times)), names_(std::move(names)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return times_.empty() ? 0 : times_.back(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    int slot_;
    std::vector<float> times_;
    std::vector<std::optional<std::string>> names_;
};

// Per-vertex offsets for one mesh-like attachment of one slot. The key curve runs over the key
// index (key i has value i), so sampling yields the key and the fraction towards the next one.
class DeformTimeline : public Timeline {
public:
    DeformTimeline(int slot, const VertexAttachment* attachment, KeyFrames keys, std::vector<std::vector<float>> offsets)
        : slot_(slot), attachment_(attachment), keys_(std::move(keys)), offsets_(std::move(offsets)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return keys_.lastTime(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    int slot_;
    const VertexAttachment* attachment_;
    KeyFrames keys_;
    std::vector<std::vector<float>> offsets_;
};

// IK constraint mix and softness (curved) and its switches (stepped at each key).
class IkTimeline : public Timeline {
public:
    struct Switches {
        bool bendPositive = true, compress = false, stretch = false;
    };
    IkTimeline(int constraint, KeyFrames keys, std::vector<Switches> switches)
        : constraint_(constraint), keys_(std::move(keys)), switches_(std::move(switches)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return keys_.lastTime(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    int constraint_;
    KeyFrames keys_;  // mix, softness
    std::vector<Switches> switches_;
};

// Stepped draw orders; an empty order restores the setup order.
class DrawOrderTimeline : public Timeline {
public:
    DrawOrderTimeline(std::vector<float> times, std::vector<std::vector<int>> orders)
        : times_(std::move(times)), orders_(std::move(orders)) {}
    void apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const override;
    void fadeToSetup(Skeleton& skeleton, float alpha) const override;
    float duration() const override { return times_.empty() ? 0 : times_.back(); }
    void collectProperties(std::vector<uint32_t>& out) const override;

private:
    std::vector<float> times_;
    std::vector<std::vector<int>> orders_;
};

}  // namespace skel
