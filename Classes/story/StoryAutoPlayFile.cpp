/*
 * Turns the JSON text of an auto-play file into taps, drags and an optional page turn. parse()
 * accepts only an object, then numberGroups() cuts each flat array into groups and passes the
 * numeric ones to a callback that builds the entry. A bad group or list is logged and left out
 * while the rest still loads.
 */
#include "Classes/story/StoryAutoPlayFile.h"

#include <rapidjson/document.h>

#include "Classes/story/StoryJsonReader.h"
#include "engine/base/log.h"

namespace {

// The groups of `size` numbers of the flat array `key`; each is handed to `take` as a pointer to
// its first value.
template <class Take>
void numberGroups(const rapidjson::Value& doc, const char* key, size_t size, Take take) {
    const rapidjson::Value* array = StoryJsonReader::member(doc, key);
    if (!array) return;
    if (!array->IsArray()) {
        stage::logLine("story auto-play: \"%s\" is not a list; ignored", key);
        return;
    }
    size_t count = array->Size();
    if (count % size != 0)
        stage::logLine("story auto-play: \"%s\" holds %zu values, not groups of %zu; the last group is dropped", key,
                       count, size);
    // Cut at a group boundary: 3003 values in threes are 1001 groups, so count becomes 3000.
    if (count / size > StoryAutoPlayFile::kMostSteps) {
        stage::logLine("story auto-play: \"%s\" holds %zu groups; the first %zu are played", key, count / size,
                       StoryAutoPlayFile::kMostSteps);
        count = StoryAutoPlayFile::kMostSteps * size;
    }
    std::vector<float> group(size);
    // Seven values in threes give groups at 0 and 3. The buffer is reused, so `take` must copy
    // what it keeps.
    for (size_t at = 0; at + size <= count; at += size) {
        bool numeric = true;
        for (size_t k = 0; k < size; ++k) {
            const auto& v = (*array)[rapidjson::SizeType(at + k)];
            numeric = numeric && v.IsNumber();
            group[k] = StoryJsonReader::asNumber(v);
        }
        if (numeric) take(group.data());
        else stage::logLine("story auto-play: a \"%s\" group holds a value that is not a number; skipped", key);
    }
}

}  // namespace

StoryAutoPlayFile StoryAutoPlayFile::parse(const std::string& json, float visibleHeight) {
    StoryAutoPlayFile file;
    rapidjson::Document doc;
    if (!StoryJsonReader::parseObject(doc, json, "story auto-play file")) return file;
    // Set for an empty object too, so StoryAutoPlay::start() then schedules no fallback turn.
    file.loaded = true;
    // With a visible height of 640, a y of 100 in the file becomes 540.
    numberGroups(doc, "touch", 3, [&](const float* g) {
        file.taps.push_back({g[0], {g[1], visibleHeight - g[2]}});
    });
    numberGroups(doc, "drag", 6, [&](const float* g) {
        file.drags.push_back({g[0], g[1], {g[2], visibleHeight - g[3]}, {g[4], visibleHeight - g[5]}});
    });
    file.next = StoryJsonReader::optionalNumber(doc, "next");
    return file;
}
