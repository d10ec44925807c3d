/*
 * Keeps what one slot shows: its attachment, deform offsets and an optional replacement picture.
 * The replacement remembers which attachment it was made for and is used only while that one is
 * asked about.
 */
#include "skeleton/slot.h"

namespace skel {

const std::string& Slot::attachmentName() const {
    static const std::string kNone;
    return attachment_ ? attachment_->name : kNone;
}

const RegionAttachment* Slot::regionAttachment() const {
    if (!attachment_ || attachment_->type != AttachmentType::Region) return nullptr;
    return static_cast<const RegionAttachment*>(attachment_);
}

void Slot::setAttachment(const Attachment* attachment) {
    // Setting the same attachment again must not wipe the deform offsets already applied to it.
    if (attachment == attachment_) return;
    attachment_ = attachment;
    deform.clear();
}

bool Slot::replaceRegionTexture(stage::Texture* texture, const std::array<stage::Vec2, 4>& uvs) {
    if (!texture || !regionAttachment()) return false;
    replacement_ = texture;
    replacementFor_ = attachment_;
    for (size_t i = 0; i < 4; ++i) {
        replacementUVs_[2 * i] = uvs[i].x;
        replacementUVs_[2 * i + 1] = uvs[i].y;
    }
    return true;
}

const stage::Texture* Slot::replacementTexture(const Attachment* attachment) const {
    return attachment && attachment == replacementFor_ ? replacement_.get() : nullptr;
}

void Slot::clearReplacement() {
    replacement_ = nullptr;
    replacementFor_ = nullptr;
}

void Slot::setToSetupPose(const Attachment* setupAttachment) {
    color = data_->color;
    dark = data_->dark;
    // Assigned directly rather than through setAttachment, so the deform is cleared even when the
    // attachment is unchanged. A replacement picture survives.
    attachment_ = setupAttachment;
    deform.clear();
}

}  // namespace skel
