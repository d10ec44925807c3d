// A skeleton export made in code: a cartoon fox with 30 bones (an 11-bone tail makes up the
// count), region attachments for its parts, a face slot "face0_0", and two weighted meshes
// (belly and tail). Animations: "1" idle (loops), "2" hop (once, events "hop" and "land"),
// "wave" (loops). The showcase scene and bench-skeleton both use it, so neither needs content.
#pragma once

#include <string>

#include "engine/assets/image.h"

namespace showcase {

struct SkeletonRig {
    std::string json;   // skeleton JSON, 3.8 form
    std::string atlas;  // text atlas (old form) naming page "fox.png"
    stage::Image page;  // the page picture, 256 x 256, straight alpha
};

// Builds the fox; `tint` colours its fur.
SkeletonRig buildFoxRig(stage::Color4B tint = {236, 132, 52, 255});

}  // namespace showcase
