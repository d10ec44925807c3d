// Fuzz target: the story auto-play file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/story/StoryAutoPlayFile.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string json(reinterpret_cast<const char*>(bytes), size);
    StoryAutoPlayFile file = StoryAutoPlayFile::parse(json, 614);
    // A file that did not load must leave no taps, drags or next page behind; a half-filled result
    // traps, which the fuzzer reports as a crash.
    if (!file.loaded && (!file.taps.empty() || !file.drags.empty() || file.next)) __builtin_trap();
    return 0;
}
