#include "Classes/shell/FacePictures.h"

#include "Classes/frame/GameKit.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "skeleton/skeleton_node.h"

std::string FacePictures::path(int n) { return GameKit::facePicturePath(0, n); }

bool FacePictures::putOnSlot(skel::SkeletonNode* skeleton, int set, int picture, const std::string& slotName) {
    const std::string facePath = GameKit::facePicturePath(set, picture);
    stage::logLine("changeSpineFace facePath === %s", facePath.c_str());
    skel::Slot* slot = skeleton ? skeleton->findSlot(slotName) : nullptr;
    if (!slot) return false;
    stage::logLine("changeSpineFace attachmentName === %s", slot->attachmentName().c_str());
    stage::Assets* assets = stage::Stage::get().assets();
    stage::Texture* face = assets ? assets->textures().addImage(facePath) : nullptr;
    if (!face) {
        stage::logLine("changeSpineFace: %s could not be loaded, the face stays", facePath.c_str());
        return false;
    }
    // The whole face picture fills the region, whatever part of the atlas it showed before.
    return skeleton->replaceSlotTexture(slotName, face, skel::Slot::kWholePictureUVs);
}
