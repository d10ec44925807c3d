// IkConstraint: turns one bone, or a bone and its child, so the chain reaches for a target bone.
// Applied after the bones' own (FK) world transforms, mixed by `mix` (0 = FK pose, 1 = fully
// solved). The two-bone solve takes the chain as two straight segments (the law of cosines) in
// the first bone's parent space, bending to the side `bendPositive` names. Softness is not solved.
#pragma once

#include "skeleton/skeleton_data.h"

namespace skel {

class Bone;
class Skeleton;

class IkConstraint {
public:
    explicit IkConstraint(const ConstraintData& data) : data_(&data) { setToSetupPose(); }

    const ConstraintData& data() const { return *data_; }
    void setToSetupPose();
    // Poses the constrained bones' world transforms (their local values stay as animated).
    void apply(Skeleton& skeleton) const;

    float mix = 1, softness = 0;
    bool bendPositive = true, compress = false, stretch = false;
    bool active = true;

private:
    void applyOne(Skeleton& skeleton, Bone& bone, float targetX, float targetY) const;
    void applyTwo(Skeleton& skeleton, Bone& parent, Bone& child, float targetX, float targetY) const;

    const ConstraintData* data_;
};

}  // namespace skel
