// Fuzz target: the story page file. Every parsed page also builds its narration table, and the
// limits the player relies on are checked.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes/story/StoryNarrationTable.h"
#include "Classes/story/StoryPageFile.h"
#include "engine/base/log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::string json(reinterpret_cast<const char*>(bytes), size);
    StoryPageFile page = StoryPageFile::parse(json, 614);
    if (!page.loaded) return 0;
    if (page.characters.size() > 100 || page.sprites.size() > 100 || page.touchAreas.size() > 100) __builtin_trap();
    for (const auto& c : page.characters)
        if (c.afterTapRun)
            for (const auto& t : c.afterTapRun->targets) (void)t.after.size();
    // Narration files exist by a pattern drawn from the input, so every branch of the table is met.
    unsigned pattern = size ? bytes[0] | (unsigned(bytes[size - 1]) << 8) : 0;
    StoryNarrationTable table = StoryNarrationTable::build(
        page, [&](int k) { return (pattern >> (k % 16)) & 1; }, {"Zova", "Mika"});
    // Playback walks the table entry by entry and must end inside it.
    int played = 0;
    for (int c = 1; StoryNarrationTable::continues(table.at(c).kind); ++c) ++played;
    if (played > StoryNarrationTable::kEntries - 2) __builtin_trap();
    return 0;
}
