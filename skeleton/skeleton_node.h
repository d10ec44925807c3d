// SkeletonNode: a scene-graph node that owns one skeleton instance and its animation state,
// advances them by the frame time while running (pausing with the node), and draws the pose
// through the renderer, one batch per texture and blend run, with the node's transform, opacity
// and colour. Listeners may change animations or remove the node from inside a callback.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/node.h"
#include "skeleton/animation_state.h"
#include "skeleton/skeleton.h"

namespace skel {

class SkeletonNode : public stage::Node {
public:
    // Loads `jsonFile` + `atlasFile` (shared with other instances of the same files) at `scale`;
    // null with a log line when a file is missing or broken.
    static SkeletonNode* createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
    // An instance of already loaded data; null if `data` is null.
    static SkeletonNode* createWithData(std::shared_ptr<const SkeletonData> data);
    bool init(std::shared_ptr<const SkeletonData> data);

    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }

    // ---- animation (see AnimationState; unknown names change nothing)
    std::shared_ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    std::shared_ptr<TrackEntry> getCurrent(int track = 0) const { return state_->getCurrent(track); }
    bool setMix(const std::string& from, const std::string& to, float seconds) { return state_->setMix(from, to, seconds); }
    void setDefaultMix(float seconds) { state_->setDefaultMix(seconds); }
    // Speed of the whole node's animation (1 = as authored).
    void setTimeScale(float scale) { state_->setTimeScale(scale); }

    // ---- listeners (one of each per node; installing replaces the previous)
    void setStartListener(AnimationState::EntryListener listener) { state_->setStartListener(std::move(listener)); }
    void setEndListener(AnimationState::EntryListener listener) { state_->setEndListener(std::move(listener)); }
    void setCompleteListener(AnimationState::EntryListener listener) { state_->setCompleteListener(std::move(listener)); }
    void setEventListener(AnimationState::EventListener listener) { state_->setEventListener(std::move(listener)); }

    // ---- pose and queries
    // Advances the animation by `seconds` (0 just re-poses), applies it and updates the world pose.
    void advance(float seconds);
    // Bones, slots and draw order back to setup; tracks are untouched.
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    Slot* findSlot(const std::string& name) { return skeleton_->findSlot(name); }
    Bone* findBone(const std::string& name) { return skeleton_->findBone(name); }
    // Shows attachment `key` on `slotName` ("" hides it); false if either is unknown.
    bool setAttachment(const std::string& slotName, const std::string& key) { return skeleton_->setAttachment(slotName, key); }
    // Switches skin ("" = default only); false if unknown.
    bool setSkin(const std::string& name) { return skeleton_->setSkin(name); }
    // Draws `texture` into the region attachment the slot shows now (UVs in the region's corner
    // order: bottom-right, bottom-left, top-left, top-right); false when the slot is unknown or
    // shows no region.
    bool replaceSlotTexture(const std::string& slotName, stage::Texture* texture,
                            const std::array<stage::Vec2, 4>& uvs = Slot::kWholePictureUVs);

    // Bounds of the drawn region and mesh attachments in the parent's space: skeleton space
    // scaled by the node scale (signs kept) and moved by the position; rotation and anchor are
    // not applied. (position, 0 x 0) when nothing is drawn.
    stage::Rect getBoundingBox() const override;

    // ---- node hooks
    void update(float dt) override;
    void draw(stage::Renderer& renderer, const stage::AffineTransform& nodeToWorld) override;

protected:
    SkeletonNode() = default;

private:
    void flushBatch(stage::Renderer& renderer);

    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    // Draw scratch: one run of triangles sharing a texture and blend mode.
    const stage::Texture* batchTexture_ = nullptr;
    stage::BlendMode batchBlend_ = stage::BlendMode::Alpha;
    std::vector<stage::Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<float> world_;
};

}  // namespace skel
