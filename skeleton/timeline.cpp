/*
 * Turns keyed tracks into pose changes on a Skeleton. The apply methods find the key in force at
 * the given time; before the first key they either leave the pose alone or, with MixBlend::Setup,
 * head for the setup value. Curved tracks sample their keys and blend from the value now in the
 * skeleton, so the order in which timelines are applied affects the result. Stepped tracks
 * (attachments, draw order, IK switches) ignore alpha and switch whole. The timelines are not
 * changed by applying them: the state being blended lives in the skeleton's bones, slots,
 * constraints and draw order.
 */
#include "skeleton/timeline.h"

#include <algorithm>
#include <cmath>

#include "skeleton/skeleton.h"

namespace skel {
namespace {

// At alpha 1 or more the target is returned as is, so a full mix lands on it exactly, without
// rounding error or overshoot.
float mix(float current, float target, float alpha) {
    return alpha >= 1 ? target : current + (target - current) * alpha;
}

// Rotations mix along the shorter way round.
float mixAngle(float current, float target, float alpha) {
    // A full mix stores the target itself, not an equivalent angle a turn away.
    if (alpha >= 1) return target;
    // The remainder lies within -180..180. From 350 to 10 the difference is -340, which becomes
    // 20, so alpha 0.5 gives 360 rather than swinging back to 180.
    float delta = std::remainder(target - current, 360.0f);
    return current + delta * alpha;
}

// Index of the last stepped key at or before `time`; -1 before the first.
int steppedFrame(const std::vector<float>& times, float time) {
    // Needs times in ascending order. With keys at 0, 0.5, 0.5 and 1, time 0.5 finds the end of
    // the equal run and yields index 2, so the later of two simultaneous keys wins.
    auto it = std::upper_bound(times.begin(), times.end(), time);
    return int(it - times.begin()) - 1;
}

}  // namespace

// ---- bone

int BoneTimeline::channelsOf(Kind kind) {
    switch (kind) {
    case Kind::Translate:
    case Kind::Scale:
    case Kind::Shear: return 2;
    default: return 1;
    }
}

// The values pointer may be null only when `setup` is true, since it is then never read. Both
// apply and fadeToSetup end here, so keyed and setup poses share the same blending.
void BoneTimeline::setValues(Skeleton& skeleton, const float* v, float alpha, bool setup) const {
    Bone& bone = skeleton.bones()[size_t(bone_)];
    const BoneData& s = bone.data();
    // `setup` moves towards the setup values (the keyed offsets are then neutral).
    const float a = setup ? 0 : v[0], b = setup ? 0 : (channelsOf(kind_) > 1 ? v[1] : 0);
    // Scale is a factor on the setup scale, so its neutral value is 1 where the offsets use 0.
    // With a setup scale of 2 and a key of 1.5 the target is 3; alpha 0.5 from 2 gives 2.5.
    const float sa = setup ? 1 : v[0], sb = setup ? 1 : (channelsOf(kind_) > 1 ? v[1] : 1);
    switch (kind_) {
    // The target may exceed a full turn: setup 30 plus key 340 is 370, and from 20 at alpha 0.5
    // the bone turns by -5 to 15.
    case Kind::Rotate: bone.rotation = mixAngle(bone.rotation, s.rotation + a, alpha); break;
    case Kind::Translate:
        bone.x = mix(bone.x, s.x + a, alpha);
        bone.y = mix(bone.y, s.y + b, alpha);
        break;
    case Kind::TranslateX: bone.x = mix(bone.x, s.x + a, alpha); break;
    // Single-axis kinds carry one value per key, so the Y forms also read the first value.
    case Kind::TranslateY: bone.y = mix(bone.y, s.y + a, alpha); break;
    case Kind::Scale:
        bone.scaleX = mix(bone.scaleX, s.scaleX * sa, alpha);
        bone.scaleY = mix(bone.scaleY, s.scaleY * sb, alpha);
        break;
    case Kind::ScaleX: bone.scaleX = mix(bone.scaleX, s.scaleX * sa, alpha); break;
    case Kind::ScaleY: bone.scaleY = mix(bone.scaleY, s.scaleY * sa, alpha); break;
    case Kind::Shear:
        bone.shearX = mix(bone.shearX, s.shearX + a, alpha);
        bone.shearY = mix(bone.shearY, s.shearY + b, alpha);
        break;
    case Kind::ShearX: bone.shearX = mix(bone.shearX, s.shearX + a, alpha); break;
    case Kind::ShearY: bone.shearY = mix(bone.shearY, s.shearY + a, alpha); break;
    }
}

void BoneTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    if (!skeleton.bones()[size_t(bone_)].active) return;
    // Without a key in force there is nothing to sample, so this case has to be settled before the
    // values are read.
    if (keys_.frameAt(time) < 0) {
        if (blend == MixBlend::Setup) setValues(skeleton, nullptr, alpha, true);
        return;
    }
    // Room for the widest kind; the key set must not have more channels than channelsOf gives,
    // which is at most 2.
    float values[2];
    keys_.sample(time, values);
    setValues(skeleton, values, alpha, false);
}

void BoneTimeline::fadeToSetup(Skeleton& skeleton, float alpha) const { setValues(skeleton, nullptr, alpha, true); }

// Two-axis kinds report each axis under its own id, so a Translate timeline can be matched against
// separate TranslateX and TranslateY ones. TranslateX on bone 5 becomes 0x01000005.
void BoneTimeline::collectProperties(std::vector<uint32_t>& out) const {
    auto add = [&](Property p) { out.push_back(propertyId(p, bone_)); };
    switch (kind_) {
    case Kind::Rotate: add(Property::Rotate); break;
    case Kind::Translate: add(Property::TranslateX); add(Property::TranslateY); break;
    case Kind::TranslateX: add(Property::TranslateX); break;
    case Kind::TranslateY: add(Property::TranslateY); break;
    case Kind::Scale: add(Property::ScaleX); add(Property::ScaleY); break;
    case Kind::ScaleX: add(Property::ScaleX); break;
    case Kind::ScaleY: add(Property::ScaleY); break;
    case Kind::Shear: add(Property::ShearX); add(Property::ShearY); break;
    case Kind::ShearX: add(Property::ShearX); break;
    case Kind::ShearY: add(Property::ShearY); break;
    }
}

// ---- slot colour

int SlotColorTimeline::channelsOf(Kind kind) {
    switch (kind) {
    case Kind::Rgba: return 4;
    case Kind::Rgb: return 3;
    case Kind::Alpha: return 1;
    case Kind::Rgba2: return 7;
    case Kind::Rgb2: return 6;
    }
    return 4;
}

// A null values pointer selects the setup colours. Otherwise the array holds as many values as
// channelsOf states, light channels first and dark ones after them.
void SlotColorTimeline::setValues(Skeleton& skeleton, const float* v, float alpha) const {
    Slot& slot = skeleton.slots()[size_t(slot_)];
    const SlotData& setup = slot.data();
    // Starting from the current colours makes each channel the kind does not drive its own target,
    // so the blend below leaves it unchanged.
    Color light = slot.color, dark = slot.dark;
    switch (kind_) {
    case Kind::Rgba: light = v ? Color{v[0], v[1], v[2], v[3]} : setup.color; break;
    case Kind::Rgb: light = v ? Color{v[0], v[1], v[2], light.a} : Color{setup.color.r, setup.color.g, setup.color.b, light.a}; break;
    case Kind::Alpha: light.a = v ? v[0] : setup.color.a; break;
    case Kind::Rgba2:
        light = v ? Color{v[0], v[1], v[2], v[3]} : setup.color;
        dark = v ? Color{v[4], v[5], v[6], 1} : setup.dark;
        break;
    case Kind::Rgb2:
        light = v ? Color{v[0], v[1], v[2], light.a} : Color{setup.color.r, setup.color.g, setup.color.b, light.a};
        // Without a light alpha in the key, the dark channels start at index 3 here, against 4 for
        // Rgba2.
        dark = v ? Color{v[3], v[4], v[5], 1} : setup.dark;
        break;
    }
    slot.color = {mix(slot.color.r, light.r, alpha), mix(slot.color.g, light.g, alpha),
                  mix(slot.color.b, light.b, alpha), mix(slot.color.a, light.a, alpha)};
    // The dark colour's alpha is not animated; it is set to 1 whatever the kind.
    slot.dark = {mix(slot.dark.r, dark.r, alpha), mix(slot.dark.g, dark.g, alpha), mix(slot.dark.b, dark.b, alpha), 1};
}

void SlotColorTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    if (keys_.frameAt(time) < 0) {
        if (blend == MixBlend::Setup) setValues(skeleton, nullptr, alpha);
        return;
    }
    // Seven is the Rgba2 count, the largest channelsOf returns.
    float values[7];
    keys_.sample(time, values);
    // A curve can overshoot its keys. Clamping before the blend turns a sampled 1.2 into 1, so a
    // channel at 0.8 with alpha 0.5 reaches 0.9, not 1.
    for (int i = 0; i < keys_.channels(); ++i) values[i] = std::clamp(values[i], 0.0f, 1.0f);
    setValues(skeleton, values, alpha);
}

void SlotColorTimeline::fadeToSetup(Skeleton& skeleton, float alpha) const { setValues(skeleton, nullptr, alpha); }

void SlotColorTimeline::collectProperties(std::vector<uint32_t>& out) const {
    out.push_back(propertyId(Property::Color, slot_));
    if (kind_ == Kind::Rgba2 || kind_ == Kind::Rgb2) out.push_back(propertyId(Property::Dark, slot_));
}

// ---- attachment

void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend) const {
    int frame = steppedFrame(times_, time);
    if (frame < 0) {
        if (blend == MixBlend::Setup) fadeToSetup(skeleton, 1);
        return;
    }
    // Names run parallel to times, one entry per key, so both vectors need the same length.
    const auto& name = names_[size_t(frame)];
    skeleton.slots()[size_t(slot_)].setAttachment(name ? skeleton.getAttachment(slot_, *name) : nullptr);
}

void AttachmentTimeline::fadeToSetup(Skeleton& skeleton, float) const {
    Slot& slot = skeleton.slots()[size_t(slot_)];
    // A slot whose setup names no attachment goes back to showing none.
    const std::string& key = slot.data().attachmentName;
    slot.setAttachment(key.empty() ? nullptr : skeleton.getAttachment(slot_, key));
}

void AttachmentTimeline::collectProperties(std::vector<uint32_t>& out) const {
    out.push_back(propertyId(Property::Attachment, slot_));
}

// ---- deform

void DeformTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    Slot& slot = skeleton.slots()[size_t(slot_)];
    const Attachment* shown = slot.attachment();
    // The type check must come before the cast below: only these four types are treated as
    // VertexAttachment.
    if (!shown || (shown->type != AttachmentType::Mesh && shown->type != AttachmentType::BoundingBox &&
                   shown->type != AttachmentType::Clipping && shown->type != AttachmentType::Path))
        return;
    // Comparing the deform source rather than the shown attachment lets one timeline drive every
    // attachment that names the same source. Offsets meant for another shape are not applied.
    if (static_cast<const VertexAttachment*>(shown)->deformSource != attachment_) return;
    int frame = keys_.frameAt(time);
    if (frame < 0) {
        if (blend == MixBlend::Setup) fadeToSetup(skeleton, alpha);
        return;
    }
    const size_t length = attachment_->deformLength();
    float position;
    keys_.sample(time, &position);
    // Position 1.25 gives key 1 and fraction 0.25. A curve dipping below 0 is held at key 0, and
    // past the end both keys are the last one. There must be at least one offset list, or the size
    // minus one wraps around.
    const size_t key = std::min(size_t(std::max(position, 0.0f)), offsets_.size() - 1);
    const float fraction = std::clamp(position - float(key), 0.0f, 1.0f);
    const std::vector<float>& from = offsets_[key];
    const std::vector<float>& to = offsets_[std::min(key + 1, offsets_.size() - 1)];
    // An empty or wrongly sized deform counts as no deformation, so mixing starts from zero
    // offsets. Each key's list must hold at least `length` values.
    if (slot.deform.size() != length) slot.deform.assign(length, 0.0f);
    for (size_t i = 0; i < length; ++i) {
        float target = from[i] + (to[i] - from[i]) * fraction;
        slot.deform[i] = mix(slot.deform[i], target, alpha);
    }
}

void DeformTimeline::fadeToSetup(Skeleton& skeleton, float alpha) const {
    Slot& slot = skeleton.slots()[size_t(slot_)];
    // The setup shape has zero offsets, which an empty vector stands for. A partial fade only
    // shrinks them: an offset of 8 at alpha 0.25 becomes 6.
    if (alpha >= 1 || slot.deform.empty()) {
        slot.deform.clear();
        return;
    }
    for (float& d : slot.deform) d *= 1 - alpha;
}

void DeformTimeline::collectProperties(std::vector<uint32_t>& out) const {
    out.push_back(propertyId(Property::Deform, slot_));
}

// ---- draw order

void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, MixBlend blend) const {
    int frame = steppedFrame(times_, time);
    if (frame < 0) {
        if (blend == MixBlend::Setup) fadeToSetup(skeleton, 1);
        return;
    }
    const std::vector<int>& order = orders_[size_t(frame)];
    if (order.empty()) fadeToSetup(skeleton, 1);
    else skeleton.drawOrder() = order;
}

void DrawOrderTimeline::fadeToSetup(Skeleton& skeleton, float) const {
    std::vector<int>& order = skeleton.drawOrder();
    // In the setup order each position holds the slot of the same index. The list keeps its size
    // and is rewritten in place.
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
}

void DrawOrderTimeline::collectProperties(std::vector<uint32_t>& out) const {
    // The draw order belongs to the whole skeleton, so its target is a fixed 0.
    out.push_back(propertyId(Property::DrawOrder, 0));
}

}  // namespace skel

namespace skel {

// ---- IK constraints

void IkTimeline::apply(Skeleton& skeleton, float time, float alpha, MixBlend blend) const {
    IkConstraint* ik = skeleton.ikConstraint(constraint_);
    if (!ik) return;
    const int frame = keys_.frameAt(time);
    if (frame < 0) {
        if (blend == MixBlend::Setup) fadeToSetup(skeleton, alpha);
        return;
    }
    float values[2];
    keys_.sample(time, values);
    ik->mix = mix(ik->mix, values[0], alpha);
    ik->softness = mix(ik->softness, values[1], alpha);
    // Switches are indexed by key and cannot be blended, so they take effect in full even at a
    // small alpha, while mix and softness move gradually.
    const Switches& s = switches_[size_t(frame)];
    ik->bendPositive = s.bendPositive;
    ik->compress = s.compress;
    ik->stretch = s.stretch;
}

// The same split applies on the way back: the two numbers fade by alpha, the three switches return
// to setup at once.
void IkTimeline::fadeToSetup(Skeleton& skeleton, float alpha) const {
    IkConstraint* ik = skeleton.ikConstraint(constraint_);
    if (!ik) return;
    const ConstraintData& d = ik->data();
    ik->mix = mix(ik->mix, d.mix, alpha);
    ik->softness = mix(ik->softness, d.softness, alpha);
    ik->bendPositive = d.bendPositive;
    ik->compress = d.compress;
    ik->stretch = d.stretch;
}

void IkTimeline::collectProperties(std::vector<uint32_t>& out) const {
    out.push_back(propertyId(Property::IkConstraint, constraint_));
}

}  // namespace skel
