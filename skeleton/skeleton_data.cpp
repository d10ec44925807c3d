/*
 * Answers name and key lookups on loaded skeleton data. Bones, slots, events, skins and animations
 * are found by a front-to-back scan that returns the first match or null, and the index lookups
 * turn that null into -1. A skin keeps a two-level map, slot index and then key, which owns the
 * attachments, so a pointer handed out lasts until its entry is replaced or the skin is destroyed.
 */
#include "skeleton/skeleton_data.h"

namespace skel {
namespace {

template <class T>
const T* findByName(const std::vector<T>& items, std::string_view name) {
    for (const T& item : items) if (item.name == name) return &item;
    return nullptr;
}

}  // namespace

void Skin::setAttachment(int slot, const std::string& key, std::unique_ptr<Attachment> attachment) {
    // Assigning over an existing key destroys the attachment held there, so raw pointers to it
    // must be dropped first.
    entries_[slot][key] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slot, std::string_view key) const {
    auto s = entries_.find(slot);
    if (s == entries_.end()) return nullptr;
    auto a = s->second.find(key);
    return a == s->second.end() ? nullptr : a->second.get();
}

const std::map<std::string, std::unique_ptr<Attachment>, std::less<>>* Skin::attachmentsOf(int slot) const {
    auto s = entries_.find(slot);
    return s == entries_.end() ? nullptr : &s->second;
}

std::vector<int> Skin::slots() const {
    std::vector<int> out;
    for (const auto& [slot, map] : entries_) out.push_back(slot);
    return out;
}

const BoneData* SkeletonData::findBone(std::string_view name) const { return findByName(bones, name); }
const SlotData* SkeletonData::findSlot(std::string_view name) const { return findByName(slots, name); }
const EventData* SkeletonData::findEvent(std::string_view name) const { return findByName(events, name); }

const Skin* SkeletonData::findSkin(std::string_view name) const {
    for (const auto& s : skins) if (s->name() == name) return s.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations) if (a.name() == name) return &a;
    return nullptr;
}

void SkeletonData::noteUnplayed(const std::string& feature) {
    for (const std::string& f : unplayedFeatures) if (f == feature) return;
    unplayedFeatures.push_back(feature);
}

int SkeletonData::boneIndex(std::string_view name) const {
    const BoneData* b = findBone(name);
    // The stored index equals the position in `bones`, because the loader numbers each bone as it
    // appends it.
    return b ? b->index : -1;
}

int SkeletonData::slotIndex(std::string_view name) const {
    const SlotData* s = findSlot(name);
    return s ? s->index : -1;
}

}  // namespace skel
