// The face finder of a build without OpenCV: it finds nothing and says why.
#include "tools/playroom-face/face_finder.h"

namespace face_tool {

bool hasFaceDetector() { return false; }

std::optional<FaceBox> findFace(const content::Canvas&, std::string& note) {
    note = "this build has no face detector (`make face-tool` adds one)";
    return std::nullopt;
}

}  // namespace face_tool
