// Where a face picture sits on a game's opening or ending picture: position (in the picture's own
// coordinates), width, turn and picture number, as a game's "strings.json" gives them. Also the
// arithmetic that seats a face: its scale (a negative size mirrors it) and the shift by the trailing
// offset byte of the face file along the face's own downward axis.
#pragma once

#include "engine/base/geometry.h"

struct FacePlacement {
    // Face numbers from this one on are placed exactly; below it the file's trailing byte shifts them.
    static constexpr int kFirstUnshiftedFace = 5;

    stage::Vec2 position;
    int size = 0;
    // Degrees, clockwise as on screen.
    int angle = 0;
    // -1: no face here.
    int faceIndex = -1;

    bool hasFace() const { return faceIndex >= 0; }

    // X and Y scale that make a picture of `contentSize` `size` units wide; a negative size gives a
    // |size| x |size| face mirrored left to right.
    stage::Vec2 scaleFor(stage::Size contentSize) const;
    // Where the face goes for a sprite scaled by `scaleX` whose file ends in the signed byte `offset`.
    stage::Vec2 seatedPosition(float scaleX, int offset) const;
};
