// A page's narration plan: the 20-entry segment table (recorded narration files alternating with
// the child's name) and the caption text with the names put in, both built from the page file and
// from which narration files exist. Entry 0 holds the start delay; later entries are narration (kind
// 2, entry c plays file c / 2), a name insert (kind = its name form, 0 or 1, spoken from the recorded
// name voice) or the end marker (kind 3).
#pragma once

#include <array>
#include <functional>
#include <string>

struct StoryPageFile;

struct StoryNarrationEntry {
    float time = 0;
    float kind = 3;  // unfilled entries end the narration
};

struct StoryNarrationTable {
    static constexpr int kEntries = 20;
    static constexpr float kStart = -1, kNarration = 2, kEnd = 3;
    // The files looked at: narration files 0 to 39.
    static constexpr int kMostFiles = 40;

    std::array<StoryNarrationEntry, kEntries> entries;
    std::string text;

    // The entry at `index`, or an end marker outside the table.
    StoryNarrationEntry at(int index) const;
    // The narration file (from 0) that entry `index` plays.
    static int fileOf(int index) { return index / 2; }
    // True for the kinds that continue the narration (a name form 0 or 1, or a narration file).
    static bool continues(float kind);
    // A kind as the int it truncates to, clamped to the int range.
    static int kindAsInt(float kind);

    // Builds the table. `fileExists(k)` says whether narration file k is there; `names` are the two
    // name forms (childName, childName2).
    static StoryNarrationTable build(const StoryPageFile& page, const std::function<bool(int file)>& fileExists,
                                     const std::array<std::string, 2>& names);
};
