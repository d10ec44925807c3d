// Finding the face in a photo. The detector is OpenCV's frontal-face cascade, built in only where
// OpenCV is installed (`make face-tool`); without it the tool asks for the face's place instead.
#pragma once

#include <optional>
#include <string>

#include "tools/content/canvas.h"
#include "tools/playroom-face/face_picture.h"

namespace face_tool {

// True when this build can find faces by itself.
bool hasFaceDetector();

// The square around the largest face in `photo` (hair and chin included), or none. `note` says what
// was found or why nothing was.
std::optional<FaceBox> findFace(const content::Canvas& photo, std::string& note);

}  // namespace face_tool
