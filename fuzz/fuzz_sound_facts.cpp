// Fuzz target: the WAV and MP3 facts content-check reads from sound files. Every read ends, and a
// length it reports is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "tools/content/file_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::vector<uint8_t> data(bytes, bytes + size);
    content::SoundFacts facts;
    std::string error;
    if (content::readSoundFacts(data, facts, error)) {
        fuzz::require(std::isfinite(facts.seconds) && facts.seconds >= 0, "a sound's length is finite");
    }
    size_t trailing = 0;
    content::pngTrailingBytes(data, trailing, error);
    return 0;
}
