/*
 * Finds the child's face pictures and puts them on screen. Every lookup by number goes through
 * path(), so sprites and skeleton slots show the same file. The seating offset is carried in the
 * picture file itself, as its last byte.
 */
#include "Classes/shell/FacePictures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "Classes/shell/ParentFiles.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "skeleton/skeleton_node.h"

std::string FacePictures::path(int set, int picture) {
    char name[64];
    // Set 0, picture 3 gives "face0_3.png"; even the longest two ints fit well within the 64
    // characters.
    std::snprintf(name, sizeof name, "face%d_%d.png", set, picture);
    return ParentFiles::find(name);
}

int FacePictures::offset(const std::string& path) {
    stage::Assets* assets = stage::Stage::get().assets();
    if (!assets) return 0;
    std::vector<uint8_t> bytes = assets->files().getDataFromFile(path);
    // The cast to int8_t makes the byte signed: 10 stays 10, while 251 becomes -5.
    return bytes.empty() ? 0 : int(int8_t(bytes.back()));
}

bool FacePictures::putOnSlot(skel::SkeletonNode* skeleton, int set, int picture, const std::string& slotName) {
    const std::string facePath = path(set, picture);
    stage::logLine("changeSpineFace facePath === %s", facePath.c_str());
    // A null skeleton is handled like a missing slot, and the picture is loaded only once the slot
    // is known to exist.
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
