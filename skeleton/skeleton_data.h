// SkeletonData: everything a skeleton export defines (bones, slots, skins with their attachments,
// events, animations) after loading. Immutable once loaded and shared by every instance made from
// the same files; it keeps its atlas (and so the page textures) alive.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skeleton/animation.h"
#include "skeleton/atlas.h"
#include "skeleton/attachment.h"
#include "skeleton/color.h"

namespace skel {

enum class Inherit : uint8_t { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone; -1 for the root
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
    bool skinRequired = false;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    bool hasDark = false;
    Color dark{0, 0, 0, 1};
    std::string attachmentName;  // setup attachment key; empty = none
    SlotBlend blend = SlotBlend::Normal;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

// A constraint of the export. IK constraints are applied; transform, path and physics
// constraints are read and checked only (their bones keep their FK pose).
struct ConstraintData {
    enum class Kind : uint8_t { Ik, Transform, Path, Physics };
    Kind kind = Kind::Ik;
    std::string name;
    int order = 0;
    std::vector<int> bones;
    int target = -1;  // bone (ik, transform) or slot (path) index
    bool skinRequired = false;
    // IK setup values.
    float mix = 1, softness = 0;
    bool bendPositive = true, compress = false, stretch = false, uniform = false;
};

// Maps (slot index, attachment key) to attachments it owns.
class Skin {
public:
    explicit Skin(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Stores `attachment` under (slot, key); a later entry with the same key replaces the earlier.
    void setAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment);
    // The attachment under (slot, key), or null.
    Attachment* getAttachment(int slot, std::string_view key) const;
    // Every (key, attachment) of one slot, ordered by key.
    const std::map<std::string, std::unique_ptr<Attachment>, std::less<>>* attachmentsOf(int slot) const;
    // Slot indices this skin holds attachments for.
    std::vector<int> slots() const;

    std::vector<int> bones;        // skin-only bones this skin activates
    std::vector<int> constraints;  // skin-only constraints (indices into SkeletonData::constraints)

private:
    std::string name_;
    std::map<int, std::map<std::string, std::unique_ptr<Attachment>, std::less<>>> entries_;
};

class SkeletonData {
public:
    const BoneData* findBone(std::string_view name) const;
    const SlotData* findSlot(std::string_view name) const;
    const Skin* findSkin(std::string_view name) const;
    const EventData* findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;
    int boneIndex(std::string_view name) const;
    int slotIndex(std::string_view name) const;

    // The skin named "default", or null.
    const Skin* defaultSkin() const { return defaultSkin_; }

    std::string version;     // editor version string as exported ("3.8.99"), may be empty
    int versionMajor = 3, versionMinor = 8;
    std::string hash;
    float x = 0, y = 0, width = 0, height = 0, fps = 30;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::vector<ConstraintData> constraints;
    std::shared_ptr<Atlas> atlas;
    // Format features the export uses that this runtime reads but does not play (e.g. "ik
    // constraints"), each named once; the loader logs them and the inspector reports them.
    std::vector<std::string> unplayedFeatures;
    void noteUnplayed(const std::string& feature);

    // Set by the loader once skins are in place.
    void setDefaultSkin(const Skin* skin) { defaultSkin_ = skin; }

private:
    const Skin* defaultSkin_ = nullptr;
};

}  // namespace skel
