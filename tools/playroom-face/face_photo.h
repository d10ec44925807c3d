// The photo job: from one photo, every face picture one face set needs, written together.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "tools/playroom-face/face_picture.h"

namespace face_tool {

struct PhotoJob {
    std::string photo;              // a PNG or JPEG file
    std::string writable;           // the app's writable folder
    int set = 0;                    // face set (profile): pictures "face<set>_<n>.png"
    std::optional<FaceBox> face;    // where the face is; none: find it, else the centred square
    int offset = 0;                 // the trailing seat byte, -128..127
};

// Pictures 0-4 of a set are the ones read today: the games' expressions of set 0, a story's face
// slot (picture 0) and the puzzle's picture 3 of the profile set.
constexpr int kPicturesPerSet = 5;
constexpr int kLastFaceSet = 9;

// Writes "face<set>_0.png" ... "face<set>_4.png" into the writable folder, reporting each file on
// `out` and problems on `err`; an ExitStatus. On any failure the old pictures stay as they were.
int writeFacePictures(const PhotoJob& job, std::ostream& out, std::ostream& err);

}  // namespace face_tool
