// The page's content as the app sees it: every file lives under /content in the page's memory file
// system. What the logo, the consent and the menu need is there before the app starts; each game's and
// story's folder is fetched (by the page, from the browser's cache when it has it) the first time it
// is opened. The page keeps the list of all files, so the app can tell a file it may fetch from one
// that does not exist.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace web {

namespace content {

// Where the content lives in the page's file system.
inline constexpr const char* kRoot = "/content";

// True when `name` (relative to the content root) is one of the content's files.
bool has(const std::string& name);
// True when every file of `folder` is in the file system.
bool isLoaded(const std::string& folder);

// The content's fonts that draw the characters a label's own font lacks, first tried first (the
// desktop's fallback fonts, as the content carries them).
std::vector<std::string> fallbackFonts();

using Progress = std::function<void(double fraction)>;
using Done = std::function<void(bool ok)>;
// Fetches `folder` into the file system; `progress` hears 0..1 as it arrives, `done` runs once at the
// end (false when some file could not be fetched, e.g. offline and never cached).
void fetchFolder(const std::string& folder, Progress progress, Done done);

}  // namespace content

}  // namespace web
