// Private to the skeleton JSON loader: the state shared by its two halves (structure and skins in
// skeleton_json.cpp, animations in animation_json.cpp).
#pragma once

#include "skeleton/json_reader.h"
#include "skeleton/skeleton_json.h"

namespace skel::detail {

struct LoadContext {
    JsonReader reader;
    SkeletonData& data;
    const SkeletonJsonOptions& options;
    Atlas* atlas;

    bool isVersion4() const { return data.versionMajor >= 4; }
};

// Reads the `animations` object into data.animations; false (with the reader's error) on bad input.
bool readAnimations(LoadContext& context, const JsonValue& root);

}  // namespace skel::detail
