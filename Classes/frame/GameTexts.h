// The captions and face placements of one game, read from its "strings.json": "opText", "edText"
// and the five-number arrays "opVal", "opSubVal", "edVal" ([x, y from the top, size, angle, face]).
// Missing keys leave a caption empty or a face out; a file that is not a JSON object gives nothing.
#pragma once

#include <string>

#include "Classes/frame/FacePlacement.h"

struct GameTexts {
    std::string opText, edText;
    FacePlacement opFace, opSubFace, edFace;

    // Reads `json`; `visibleHeight` turns the file's y (measured down from the top) into ours.
    // Returns the empty texts (no captions, no faces) when `json` is not a JSON object.
    static GameTexts parse(const std::string& json, float visibleHeight);
};
