// Fuzz target: a game's "strings.json" as the game shell reads it. Faces that are placed have
// finite positions.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/frame/GameTexts.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    GameTexts texts = GameTexts::parse(std::string(reinterpret_cast<const char*>(bytes), size), 614);
    for (const FacePlacement* face : {&texts.opFace, &texts.opSubFace, &texts.edFace}) {
        if (!face->hasFace()) continue;
        fuzz::require(std::isfinite(face->position.x) && std::isfinite(face->position.y), "a placed face has a position");
    }
    return 0;
}
