// SkeletonJson: builds SkeletonData from skeleton JSON text (3.8 primary; 4.0-4.2 and older 3.x
// accepted) and the atlas its attachments draw from. Malformed, truncated or inconsistent input
// (unknown bone or slot, indices out of range, missing atlas region, unusable numbers) gives null
// and a one-line reason; nothing is read out of bounds.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/skeleton_data.h"

namespace skel {

struct SkeletonJsonOptions {
    // Multiplies lengths and positions at load (not rotations, scales, colours or times).
    float scale = 1;
    // When set, regions missing from the atlas are not an error (for inspecting a lone JSON file);
    // such attachments keep their size and draw nothing.
    bool allowMissingRegions = false;
};

class SkeletonJson {
public:
    // Parses `json` against `atlas` (may be null only with allowMissingRegions).
    static std::shared_ptr<SkeletonData> read(std::string_view json, std::shared_ptr<Atlas> atlas,
                                              const SkeletonJsonOptions& options, std::string* error);
};

}  // namespace skel
