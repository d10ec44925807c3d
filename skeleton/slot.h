// Slot: one slot of a skeleton instance: the bone it follows, its colour, the attachment it shows,
// that attachment's deform offsets, and optionally a replacement picture for a region attachment
// (a face photo drawn into the region's quad).
#pragma once

#include <array>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"
#include "skeleton/skeleton_data.h"

namespace skel {

class Slot {
public:
    // Corner UVs that show a whole separate picture upright, in the region corner order
    // bottom-right, bottom-left, top-left, top-right.
    static constexpr std::array<stage::Vec2, 4> kWholePictureUVs{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};

    explicit Slot(const SlotData& data) : data_(&data) {}

    const SlotData& data() const { return *data_; }
    const std::string& name() const { return data_->name; }
    int boneIndex() const { return data_->bone; }

    // ---- attachment
    const Attachment* attachment() const { return attachment_; }
    // Name of the attachment shown, or "" when none.
    const std::string& attachmentName() const;
    // The attachment shown when it is a region, else null.
    const RegionAttachment* regionAttachment() const;
    // Shows `attachment` (null hides); a different attachment drops the deform offsets.
    void setAttachment(const Attachment* attachment);

    // ---- picture replacement
    // Draws `texture` into the quad of the region attachment shown now, with `uvs` given in the
    // corner order above; the quad keeps its size and place. Holds a reference to the texture.
    // False (nothing changes) when the slot shows no region attachment or `texture` is null.
    bool replaceRegionTexture(stage::Texture* texture, const std::array<stage::Vec2, 4>& uvs = kWholePictureUVs);
    // The replacement for `attachment`, or null when it is drawn from its atlas page.
    const stage::Texture* replacementTexture(const Attachment* attachment) const;
    const std::array<float, 8>& replacementUVs() const { return replacementUVs_; }
    void clearReplacement();

    // Colour and attachment back to setup (the attachment through `skinLookup`'s result).
    void setToSetupPose(const Attachment* setupAttachment);

    Color color;
    Color dark{0, 0, 0, 1};
    std::vector<float> deform;  // offsets for the shown vertex attachment; empty = none

private:
    const SlotData* data_;
    const Attachment* attachment_ = nullptr;
    stage::RefPtr<stage::Texture> replacement_;
    const Attachment* replacementFor_ = nullptr;
    std::array<float, 8> replacementUVs_{};
};

}  // namespace skel
