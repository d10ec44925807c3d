// Bone: one bone of a skeleton instance. Local values (what timelines set) and the world matrix
// computed from them and the parent's, mapping bone space to skeleton space (x right, y up).
#pragma once

#include "skeleton/skeleton_data.h"

namespace skel {

class Bone {
public:
    explicit Bone(const BoneData& data) : data_(&data) { setToSetupPose(); }

    const BoneData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    // Local values back to the setup pose.
    void setToSetupPose();

    // Computes the world matrix from the local values; `parent` is null for the root. The skeleton
    // scale (sx, sy) flips or scales the whole pose, the skeleton position (x, y) moves it.
    void updateWorldTransform(const Bone* parent, float sx, float sy, float x, float y) {
        updateWorldTransformWith(parent, sx, sy, x, y, rotation, scaleX, scaleY);
    }
    // The same with another rotation and scale in place of the local ones (constraints pose a
    // bone this way without touching what the timelines set).
    void updateWorldTransformWith(const Bone* parent, float sx, float sy, float x, float y, float rotationDegrees,
                                  float scaleXValue, float scaleYValue);

    // Skeleton-space point of a bone-space point.
    void localToWorld(float lx, float ly, float& wx, float& wy) const {
        wx = a * lx + b * ly + worldX;
        wy = c * lx + d * ly + worldY;
    }
    // Rotation of the bone's x axis in skeleton space, degrees.
    float worldRotationX() const;

    // Local pose (degrees, skeleton units).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World matrix [a b; c d] and position.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    // False for a skin-only bone the current skin does not list.
    bool active = true;

private:
    const BoneData* data_;
};

}  // namespace skel
