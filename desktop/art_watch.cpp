// The folder watch; see art_watch.h.
#include "desktop/art_watch.h"

#include <filesystem>

namespace desktop {

namespace fs = std::filesystem;

// What is there at the start becomes the baseline, so existing files are not reported as added.
FolderWatch::FolderWatch(std::string folder) : folder_(std::move(folder)) {
    reported_ = seen_ = look();
}

std::map<std::string, FolderWatch::Stamp> FolderWatch::look() const {
    std::map<std::string, Stamp> stamps;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Hidden files: editors' locks and swap files, version control.
        if (!name.empty() && name[0] == '.') {
            // Skipping the entry alone would still walk into a hidden folder and report the files
            // inside it.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(ec)) continue;
        Stamp stamp;
        stamp.time = int64_t(it->last_write_time(ec).time_since_epoch().count());
        stamp.size = it->file_size(ec);
        // Lexically: fs::relative would resolve both paths on disk for every file at every look.
        stamps[it->path().lexically_relative(folder_).generic_string()] = stamp;
    }
    return stamps;
}

std::vector<std::string> FolderWatch::changes(Steady::time_point now) {
    // Only this call keeps the time of the last look; a direct changesNow() does not put off the
    // next timed one.
    if (now - lastLook_ < kLookEvery) return {};
    lastLook_ = now;
    return changesNow();
}

std::vector<std::string> FolderWatch::changesNow(bool settledOnly) {
    std::map<std::string, Stamp> now = look();
    // Names come from both maps: a removed file is only in reported_, a new one only in `now`.
    std::set<std::string> names;
    for (const auto& [name, stamp] : now) names.insert(name);
    for (const auto& [name, stamp] : reported_) names.insert(name);
    std::vector<std::string> settled;
    for (const auto& name : names) {
        auto current = now.find(name), previous = seen_.find(name), reported = reported_.find(name);
        bool exists = current != now.end();
        // For a removed file, steady means it was missing at the last look too. Say size 10 was
        // reported and the file now has 20: the first look finds it different but not steady, the
        // second, still 20, reports it.
        bool steady = exists ? previous != seen_.end() && previous->second == current->second : previous == seen_.end();
        bool differs = exists ? reported == reported_.end() || reported->second != current->second : reported != reported_.end();
        if ((settledOnly && !steady) || !differs) continue;
        settled.push_back(name);
        // Only reported files are updated here, so an unsettled one still differs at the next
        // look.
        if (exists) reported_[name] = current->second;
        else reported_.erase(name);
    }
    seen_ = std::move(now);
    return settled;
}

}  // namespace desktop
