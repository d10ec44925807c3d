// The photo job: from one photo, every face picture one face set needs, written together.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/playroom-face/face_picture.h"

namespace face_tool {

struct PhotoJob {
    std::string photo;              // a PNG or JPEG file
    std::string writable;           // the app's writable folder
    std::optional<int> set;         // one face set (profile): pictures "face<set>_<n>.png"; none: every set
    std::optional<FaceBox> face;    // where the face is; none: find it, else the centred square
    int offset = 0;                 // the trailing seat byte, -128..127
};

// Pictures 0-4 of a set are the ones read today: the games' expressions of set 0, a story's face
// slot (picture 0) and the puzzle's picture 3 of the profile set.
constexpr int kPicturesPerSet = 5;
// A story character with n face slots wears set n - 1 (picture 0): sets 1-9 are read by the stories.
constexpr int kLastFaceSet = 9;

// The pictures the job writes: "face<set>_0.png" ... "face<set>_4.png" of the one set asked for;
// without one, the child everywhere: all five of set 0 and picture 0 of sets 1-9, the one each
// story character of more faces wears (the story hero, with two, wears set 1).
std::vector<std::string> facePictureNames(const PhotoJob& job);

// Writes those pictures into the writable folder, reporting each file on `out` and problems on
// `err`; an ExitStatus. On any failure the old pictures stay as they were.
int writeFacePictures(const PhotoJob& job, std::ostream& out, std::ostream& err);

}  // namespace face_tool
