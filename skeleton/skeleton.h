// Skeleton: one posable instance of shared SkeletonData: bones, slots, draw order, current skin and
// colour. Timelines write local values here; updateWorldTransform turns them into world matrices.
// Queries (find bone/slot, attachments, bounds of the drawn attachments) read the current pose.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/geometry.h"
#include "skeleton/bone.h"
#include "skeleton/ik_constraint.h"
#include "skeleton/skeleton_data.h"
#include "skeleton/slot.h"

namespace skel {

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    // ---- pose
    // Bones, slots and draw order back to setup (does not touch animation tracks).
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every active bone's world matrix, parents first, then applies the IK constraints
    // in their order (each followed by the bones below the ones it moved).
    void updateWorldTransform();

    // ---- lookup
    Bone* findBone(std::string_view name);
    Slot* findSlot(std::string_view name);
    int findSlotIndex(std::string_view name) const { return data_->slotIndex(name); }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // The IK state of constraint `index` (into SkeletonData::constraints), or null for another kind.
    IkConstraint* ikConstraint(int index);
    IkConstraint* findIkConstraint(std::string_view name);
    // Slot indices in drawing order (later ones on top).
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    // ---- skins and attachments
    // Switches to the skin named `name` ("" = none: only the default skin is searched). Slots whose
    // attachment came from the old skin take the new skin's attachment of the same key. False if
    // there is no such skin.
    bool setSkin(std::string_view name);
    const Skin* skin() const { return skin_; }
    // The attachment under (slot, key): current skin first, then the default skin; null if none.
    const Attachment* getAttachment(int slot, std::string_view key) const;
    // Shows attachment `key` on the named slot ("" hides it). False if slot or attachment is unknown.
    bool setAttachment(std::string_view slotName, std::string_view key);

    // ---- geometry
    // Axis-aligned bounds of the region and mesh attachments drawn now, in skeleton space; false
    // (and an empty rectangle) when nothing is drawn.
    bool computeBounds(stage::Rect& out) const;
    // Writes the skeleton-space vertices of the slot's region or mesh attachment into `out`;
    // returns the number of floats written (0 for other kinds or no attachment).
    size_t computeSlotVertices(const Slot& slot, std::vector<float>& out) const;
    // True if the slot's bone is active and it shows something drawable.
    bool isSlotDrawn(const Slot& slot) const;

    // Tint multiplied into every slot; skeleton-level scale (flip) and offset.
    Color color;
    float scaleX = 1, scaleY = 1, x = 0, y = 0;

private:
    void updateActiveBones();
    // World transforms again for every bone below `moved` (whose own worlds are already set).
    void updateBonesBelow(const std::vector<int>& moved);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    std::vector<IkConstraint> ik_;
    std::vector<int> ikSlotOf_;   // per data constraint: index into ik_, or -1
    std::vector<int> ikOrder_;    // indices into ik_, by constraint order
    const Skin* skin_ = nullptr;
};

}  // namespace skel
