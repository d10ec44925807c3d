#include "skeleton/ik_constraint.h"

#include <cmath>
#include <numbers>

#include "skeleton/skeleton.h"

namespace skel {
namespace {

constexpr float kRadDeg = 180.0f / std::numbers::pi_v<float>;

float wrap180(float degrees) { return degrees - 360.0f * std::floor((degrees + 180.0f) / 360.0f); }

// A skeleton-space point in the space `bone` is positioned in (its parent's, or the skeleton's
// own for a root); false when that space is degenerate.
bool toPositionSpace(const Skeleton& skeleton, const Bone& bone, float wx, float wy, float& lx, float& ly) {
    const int parent = bone.data().parent;
    if (parent < 0) {
        if (skeleton.scaleX == 0 || skeleton.scaleY == 0) return false;
        lx = (wx - skeleton.x) / skeleton.scaleX;
        ly = (wy - skeleton.y) / skeleton.scaleY;
        return true;
    }
    const Bone& p = skeleton.bones()[size_t(parent)];
    const float det = p.a * p.d - p.b * p.c;
    if (std::fabs(det) < 1e-8f) return false;
    const float dx = wx - p.worldX, dy = wy - p.worldY;
    lx = (p.d * dx - p.b * dy) / det;
    ly = (p.a * dy - p.c * dx) / det;
    return true;
}

const Bone* parentOf(const Skeleton& skeleton, const Bone& bone) {
    const int parent = bone.data().parent;
    return parent < 0 ? nullptr : &skeleton.bones()[size_t(parent)];
}

void pose(Skeleton& skeleton, Bone& bone, float rotation, float scaleX, float scaleY) {
    bone.updateWorldTransformWith(parentOf(skeleton, bone), skeleton.scaleX, skeleton.scaleY, skeleton.x, skeleton.y,
                                  rotation, scaleX, scaleY);
}

}  // namespace

void IkConstraint::setToSetupPose() {
    mix = data_->mix;
    softness = data_->softness;
    bendPositive = data_->bendPositive;
    compress = data_->compress;
    stretch = data_->stretch;
}

void IkConstraint::apply(Skeleton& skeleton) const {
    if (!active || mix <= 0) return;
    const Bone& target = skeleton.bones()[size_t(data_->target)];
    Bone& first = skeleton.bones()[size_t(data_->bones[0])];
    if (data_->bones.size() == 1) applyOne(skeleton, first, target.worldX, target.worldY);
    else applyTwo(skeleton, first, skeleton.bones()[size_t(data_->bones[1])], target.worldX, target.worldY);
}

void IkConstraint::applyOne(Skeleton& skeleton, Bone& bone, float targetX, float targetY) const {
    float tx, ty;
    if (bone.data().inherit == Inherit::OnlyTranslation) {
        // Such a bone's axes ignore its parent: aim in skeleton space.
        tx = (targetX - bone.worldX) / (skeleton.scaleX ? skeleton.scaleX : 1);
        ty = (targetY - bone.worldY) / (skeleton.scaleY ? skeleton.scaleY : 1);
    } else {
        if (!toPositionSpace(skeleton, bone, targetX, targetY, tx, ty)) return;
        tx -= bone.x;
        ty -= bone.y;
    }
    float aim = std::atan2(ty, tx) * kRadDeg - bone.shearX;
    if (bone.scaleX < 0) aim += 180;
    const float rotation = bone.rotation + wrap180(aim - bone.rotation) * mix;
    float sx = bone.scaleX, sy = bone.scaleY;
    const float length = bone.data().length * std::fabs(sx), distance = std::sqrt(tx * tx + ty * ty);
    if (length > 0.0001f && ((compress && distance < length) || (stretch && distance > length))) {
        const float s = (distance / length - 1) * mix + 1;
        sx *= s;
        if (data_->uniform) sy *= s;
    }
    pose(skeleton, bone, rotation, sx, sy);
}

void IkConstraint::applyTwo(Skeleton& skeleton, Bone& parent, Bone& child, float targetX, float targetY) const {
    // Everything below is in the parent bone's position space, where its origin is (px, py).
    const float px = parent.x, py = parent.y;
    float jx, jy, kx, ky, tx, ty;
    float tipX, tipY;
    child.localToWorld(child.data().length, 0, tipX, tipY);
    if (!toPositionSpace(skeleton, parent, child.worldX, child.worldY, jx, jy) ||
        !toPositionSpace(skeleton, parent, tipX, tipY, kx, ky) ||
        !toPositionSpace(skeleton, parent, targetX, targetY, tx, ty))
        return;
    jx -= px;
    jy -= py;
    tx -= px;
    ty -= py;
    const float l1 = std::sqrt(jx * jx + jy * jy);
    const float l2 = std::sqrt((kx - px - jx) * (kx - px - jx) + (ky - py - jy) * (ky - py - jy));
    if (l1 < 0.0001f) {
        applyOne(skeleton, parent, targetX, targetY);
        pose(skeleton, child, child.rotation, child.scaleX, child.scaleY);
        return;
    }
    const float reach = std::sqrt(tx * tx + ty * ty);
    const float bend = bendPositive ? 1.0f : -1.0f;
    // Angle at the joint between the first segment's line and the second, then the first
    // segment's direction that puts the tip on the target (or as near as the chain allows).
    float cosJoint = l2 > 0.0001f ? (reach * reach - l1 * l1 - l2 * l2) / (2 * l1 * l2) : 1;
    cosJoint = std::fmax(-1.0f, std::fmin(1.0f, cosJoint));
    const float joint = std::acos(cosJoint) * bend;
    const float lineAngle = std::atan2(ty, tx) - std::atan2(l2 * std::sin(joint), l1 + l2 * std::cos(joint));
    const float parentTurn = wrap180((lineAngle - std::atan2(jy, jx)) * kRadDeg);
    pose(skeleton, parent, parent.rotation + parentTurn * mix, parent.scaleX, parent.scaleY);
    // In the parent's own space the joint line points at the child's offset; the child's x axis
    // should leave it at the joint angle.
    const float offset = std::atan2(child.y, child.x) * kRadDeg;
    const float wanted = offset + joint * kRadDeg - child.shearX;
    pose(skeleton, child, child.rotation + wrap180(wanted - child.rotation) * mix, child.scaleX, child.scaleY);
}

}  // namespace skel
