/*
 * Reads a file of the story folder whole, after comparing its size with the caller's limit, so
 * that an oversized file is not loaded first.
 */
#include "Classes/story/StoryPageInfo.h"

#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"

std::string StoryPageInfo::readFile(const std::string& file, size_t mostBytes) const {
    stage::FileSystem& files = stage::Stage::get().files();
    const std::string path = storyFile(file);
    int64_t size = files.getFileSize(path);
    if (size > int64_t(mostBytes)) {
        stage::logLine("story page %d: %s is %lld bytes, more than the %zu a page file may have; not read", number,
                       path.c_str(), static_cast<long long>(size), mostBytes);
        return {};
    }
    // A negative size counts as a missing file and gives an empty string without a read.
    return size < 0 ? std::string() : files.getStringFromFile(path);
}
