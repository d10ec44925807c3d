// Notices changes in a folder by looking at it a few times a second: files added, changed (time or
// size) or removed. A change is reported once the file has looked the same on two looks in a row, so
// a paint program still writing is not read half-saved.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace desktop {

class FolderWatch {
public:
    using Steady = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLookEvery{200};

    explicit FolderWatch(std::string folder);

    // Paths (inside the folder, '/' between parts) that changed and have settled since the last
    // report; looks at the folder only when kLookEvery has passed since the last look.
    std::vector<std::string> changes(Steady::time_point now = Steady::now());
    // Looks now, whatever the time; with `settledOnly` false every file that differs from the last
    // report is reported (asked for by hand: the artist says the save is done).
    std::vector<std::string> changesNow(bool settledOnly = true);

private:
    struct Stamp {
        int64_t time = 0;
        uintmax_t size = 0;
        bool operator==(const Stamp& o) const { return time == o.time && size == o.size; }
        bool operator!=(const Stamp& o) const { return !(*this == o); }
    };
    std::map<std::string, Stamp> look() const;

    std::string folder_;
    std::map<std::string, Stamp> reported_;  // what the last report left each file as
    std::map<std::string, Stamp> seen_;      // the last look
    Steady::time_point lastLook_{};
};

}  // namespace desktop
