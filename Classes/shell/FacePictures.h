// The child's face pictures "face<set>_<picture>.png": one found in the writable directory comes
// before the shipped one of that name, so replacing the file there puts the child's face on every
// game and story that shows it. Games place them as sprites; stories lay them on a skeleton slot.
#pragma once

#include <string>

namespace skel {
class SkeletonNode;
}

class FacePictures {
public:
    // The path of "face<set>_<picture>.png": in the writable directory when a file of that name is
    // there, else the bare name for the asset search paths (ParentFiles).
    static std::string path(int set, int picture);
    // The same of set 0, the one the games' main faces come from.
    static std::string path(int picture) { return path(0, picture); }
    // The last byte of a face picture file, read as a signed vertical offset that seats the face;
    // 0 when the file cannot be read.
    static int offset(const std::string& path);
    // Draws "face<set>_<picture>.png" (the writable directory's before the shipped one) over the
    // whole region of `slotName`; false when there is no such slot or picture.
    static bool putOnSlot(skel::SkeletonNode* skeleton, int set, int picture, const std::string& slotName);
};
