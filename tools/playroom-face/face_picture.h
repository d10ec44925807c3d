// Turning a photo into a face picture: the square around the face, resampled to the size the games
// read and cut round, with soft edges, on a transparent background.
#pragma once

#include <string>

#include "tools/content/canvas.h"

namespace face_tool {

// A rectangle in photo pixels, x and y from the top-left corner.
struct FaceBox {
    int x = 0, y = 0, width = 0, height = 0;

    std::string text() const;  // "X,Y,W,H"
};

// Side of the face pictures the games and stories read.
constexpr int kFacePictureSize = 256;
// Below this many photo pixels across, a face would be too blurred to recognise.
constexpr int kSmallestFace = 64;

// Reads "X,Y,W,H" (whole numbers, width and height above 0); false when the text is not that.
bool parseFaceBox(const std::string& text, FaceBox& box);
// The largest square centred in a picture of the given size.
FaceBox centredSquare(int width, int height);
// A square on the centre of `box` with the larger of its two sides, moved (and if need be shrunk)
// to lie within a picture of the given size. False when `box` does not overlap the picture.
bool squareWithin(const FaceBox& box, int width, int height, FaceBox& square);
// The part of `photo` in the square `box`, resampled to size x size and cut round.
content::Canvas cropRoundFace(const content::Canvas& photo, const FaceBox& box, int size = kFacePictureSize);

}  // namespace face_tool
