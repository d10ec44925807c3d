/*
 * Holds the live pose of one skeleton and turns it into world transforms, visible attachments and
 * vertices. Local bone values are combined parent first, then the IK constraints adjust the
 * results in their set order. The skin decides which attachment a key means and, through the
 * active flags, which bones and constraints take part. After changing local values or the skin,
 * call updateWorldTransform before reading vertices or bounds.
 */
#include "skeleton/skeleton.h"

#include <algorithm>
#include <limits>

namespace skel {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.reserve(data_->bones.size());
    for (const BoneData& b : data_->bones) bones_.emplace_back(b);
    slots_.reserve(data_->slots.size());
    for (const SlotData& s : data_->slots) slots_.emplace_back(s);
    // Maps a constraint's index in the data to its place in ik_, with -1 for other kinds: if just
    // the second and third of three are IK, this holds -1, 0, 1.
    ikSlotOf_.assign(data_->constraints.size(), -1);
    for (size_t i = 0; i < data_->constraints.size(); ++i) {
        if (data_->constraints[i].kind != ConstraintData::Kind::Ik) continue;
        ikSlotOf_[i] = int(ik_.size());
        ik_.emplace_back(data_->constraints[i]);
        ikOrder_.push_back(ikSlotOf_[i]);
    }
    // Constraints with equal `order` keep their order in the data. ikOrder_ holds places in ik_,
    // not data indices.
    std::stable_sort(ikOrder_.begin(), ikOrder_.end(),
                     [&](int a, int b) { return ik_[size_t(a)].data().order < ik_[size_t(b)].data().order; });
    // The flags must be set before the first world update, which skips inactive bones.
    updateActiveBones();
    setToSetupPose();
    updateWorldTransform();
}

IkConstraint* Skeleton::ikConstraint(int index) {
    if (index < 0 || size_t(index) >= ikSlotOf_.size() || ikSlotOf_[size_t(index)] < 0) return nullptr;
    return &ik_[size_t(ikSlotOf_[size_t(index)])];
}

IkConstraint* Skeleton::findIkConstraint(std::string_view name) {
    for (IkConstraint& ik : ik_) if (ik.data().name == name) return &ik;
    return nullptr;
}

// Carries a constraint's result down to the descendants of the bones it moved. The moved bones are
// marked done at the start, as recomputing them from local values would undo the solve. After
// solving thigh and shin, the foot is redone from the shin and the toes from the foot. One pass is
// enough because parents come before their children.
void Skeleton::updateBonesBelow(const std::vector<int>& moved) {
    std::vector<char> done(bones_.size(), 0);
    for (int b : moved) done[size_t(b)] = 1;
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int parent = bones_[i].data().parent;
        if (done[i] || parent < 0 || !done[size_t(parent)] || !bones_[i].active) continue;
        bones_[i].updateWorldTransform(&bones_[size_t(parent)], scaleX, scaleY, x, y);
        done[i] = 1;
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (Bone& b : bones_) b.setToSetupPose();
    for (IkConstraint& ik : ik_) ik.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        drawOrder_[i] = int(i);
        const std::string& key = slots_[i].data().attachmentName;
        // The key is looked up in the current skin, so the same set-up pose can show different
        // attachments. A key found nowhere leaves the slot empty.
        slots_[i].setToSetupPose(key.empty() ? nullptr : getAttachment(int(i), key));
    }
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& bone = bones_[i];
        if (!bone.active) continue;
        int parent = bone.data().parent;
        bone.updateWorldTransform(parent < 0 ? nullptr : &bones_[size_t(parent)], scaleX, scaleY, x, y);
    }
    // Each constraint sees the results of those before it, so the bones below must be brought up
    // to date before the next one runs.
    for (int i : ikOrder_) {
        const IkConstraint& ik = ik_[size_t(i)];
        if (!ik.active) continue;
        ik.apply(*this);
        updateBonesBelow(ik.data().bones);
    }
}

Bone* Skeleton::findBone(std::string_view name) {
    for (Bone& b : bones_) if (b.name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::findSlot(std::string_view name) {
    int index = data_->slotIndex(name);
    return index < 0 ? nullptr : &slots_[size_t(index)];
}

void Skeleton::updateActiveBones() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = bones_[i].data();
        bool listed = !d.skinRequired ||
                      (skin_ && std::find(skin_->bones.begin(), skin_->bones.end(), int(i)) != skin_->bones.end());
        // Reads the parent's flag set earlier in this loop, so an inactive bone switches off its
        // whole subtree, even bones the skin lists.
        bones_[i].active = listed && (d.parent < 0 || bones_[size_t(d.parent)].active);
    }
    for (size_t i = 0; i < data_->constraints.size(); ++i) {
        IkConstraint* ik = ikConstraint(int(i));
        if (!ik) continue;
        const ConstraintData& c = ik->data();
        bool listed = !c.skinRequired ||
                      (skin_ && std::find(skin_->constraints.begin(), skin_->constraints.end(), int(i)) != skin_->constraints.end());
        // A constraint needs its target and each bone it moves; with one inactive it would work
        // from a stale world transform.
        ik->active = listed && bones_[size_t(c.target)].active &&
                     std::all_of(c.bones.begin(), c.bones.end(), [&](int b) { return bones_[size_t(b)].active; });
    }
}

// An unknown name returns false and changes nothing, an empty one removes the skin, and the
// current one is left alone. World transforms are not updated here, though bones may have become
// active.
bool Skeleton::setSkin(std::string_view name) {
    const Skin* next = nullptr;
    if (!name.empty()) {
        next = data_->findSkin(name);
        if (!next) return false;
    }
    if (next == skin_) return true;
    const Skin* old = skin_;
    skin_ = next;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (!old) {
            // From no skin: each slot shows the new skin's version of its setup attachment.
            const std::string& key = slot.data().attachmentName;
            if (!key.empty()) {
                if (const Attachment* a = getAttachment(int(i), key)) slot.setAttachment(a);
            }
            continue;
        }
        // Slots showing one of the old skin's attachments follow its key into the new skin.
        const auto* map = old->attachmentsOf(int(i));
        if (!map || !slot.attachment()) continue;
        for (const auto& [key, attachment] : *map) {
            if (attachment.get() != slot.attachment()) continue;
            // If the key leads nowhere in the new or default skin, the slot keeps showing the old
            // attachment.
            if (const Attachment* replacement = getAttachment(int(i), key)) slot.setAttachment(replacement);
            break;
        }
    }
    updateActiveBones();
    return true;
}

// The current skin goes first and the default skin fills its gaps, so a skin needs to hold just
// what differs.
const Attachment* Skeleton::getAttachment(int slot, std::string_view key) const {
    if (skin_) {
        if (const Attachment* a = skin_->getAttachment(slot, key)) return a;
    }
    const Skin* fallback = data_->defaultSkin();
    return fallback ? fallback->getAttachment(slot, key) : nullptr;
}

bool Skeleton::setAttachment(std::string_view slotName, std::string_view key) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (key.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    const Attachment* a = getAttachment(data_->slotIndex(slotName), key);
    if (!a) return false;
    slot->setAttachment(a);
    return true;
}

// Colour is not considered, so a fully transparent slot still counts towards the bounds.
bool Skeleton::isSlotDrawn(const Slot& slot) const {
    const Attachment* a = slot.attachment();
    return a && (a->type == AttachmentType::Region || a->type == AttachmentType::Mesh) &&
           bones_[size_t(slot.boneIndex())].active;
}

// Returns the number of floats, two per vertex, so a region's four corners give 8. On 0 `out`
// keeps its former contents, so go by the returned count and not by its size.
size_t Skeleton::computeSlotVertices(const Slot& slot, std::vector<float>& out) const {
    if (!isSlotDrawn(slot)) return 0;
    const Attachment* a = slot.attachment();
    if (a->type == AttachmentType::Region) {
        out.resize(8);
        static_cast<const RegionAttachment*>(a)->computeWorldVertices(bones_[size_t(slot.boneIndex())], out.data());
        return 8;
    }
    const auto* mesh = static_cast<const MeshAttachment*>(a);
    out.resize(size_t(mesh->worldVerticesLength));
    mesh->computeWorldVertices(slot, bones_, slot.deform, out.data());
    return out.size();
}

bool Skeleton::computeBounds(stage::Rect& out) const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::vector<float> vertices;
    bool any = false;
    for (const Slot& slot : slots_) {
        size_t n = computeSlotVertices(slot, vertices);
        for (size_t i = 0; i + 1 < n; i += 2) {
            minX = std::min(minX, vertices[i]);
            maxX = std::max(maxX, vertices[i]);
            minY = std::min(minY, vertices[i + 1]);
            maxY = std::max(maxY, vertices[i + 1]);
            any = true;
        }
    }
    // With nothing drawn the limits are still at their extreme starting values, so an empty
    // rectangle is given instead.
    out = any ? stage::Rect(minX, minY, maxX - minX, maxY - minY) : stage::Rect();
    return any;
}

}  // namespace skel
