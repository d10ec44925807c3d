// Fuzz target: a whole story page built from a fuzzed page file and played from a fuzzed auto-play
// file (the input up to its first NUL byte is the page file, the rest the auto-play file), headless
// on the virtual clock for a few frames, then left (story_world.h). A run that builds or plays too
// long stops the fuzzer (-timeout), as does anything the sanitizers find.
#include <cstddef>
#include <cstdint>

#include "fuzz/story_world.h"
#include "engine/base/log.h"

namespace {

storyfuzz::World* world = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogToStderr(false);
    world = new storyfuzz::World("playroom-fuzz-story-build", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const char* text = reinterpret_cast<const char*>(bytes);
    size_t split = 0;
    while (split < size && bytes[split] != 0) ++split;
    world->write(1, "data", text, split);
    world->write(1, "auto", split < size ? text + split + 1 : "", split < size ? size - split - 1 : 0);
    world->play(false);
    return 0;
}
