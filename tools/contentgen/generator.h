// The generator's shared state and the makers for each kind of manifest entry. Each maker writes
// the files of one entry under the output folder and records every path it wrote, so the run can
// remove files no manifest names any more.
#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tools/content/manifest.h"
#include "tools/content/painter.h"

namespace contentgen {

class Generator {
public:
    // `claimOutDir` makes the output folder the generator's own even without its marker (the build's
    // assets folder is).
    Generator(std::string outDir, std::string cacheDir, int jobs, bool claimOutDir = false);
    // Removes the private sound cache of a run made without --cache.
    ~Generator();

    // Makes every entry of `catalogue`; false when any file could not be made.
    bool run(const content::Catalogue& catalogue);
    // Deletes files under the output folder that this run did not write, but only in a folder an
    // earlier run marked as its own (so a mistyped --out never loses anyone's files).
    void removeStale();

    // ---- used by the makers
    // Full output path for `relative`, creating its folders; records it as written.
    std::string outputPath(const std::string& relative);
    void fail(const std::string& message);
    // Queues work for the worker threads (sounds run external encoders there).
    void queue(std::function<void()> job);
    const std::string& cacheDir() const { return cacheDir_; }
    // Whether pictures carry their names in small print (off: what the app shows has none).
    void setStampNames(bool on) { stampNames_ = on; }
    bool stampNames() const { return stampNames_; }
    int jobs() const { return jobs_; }

private:
    void make(const content::Entry& entry);
    void runQueue();

    std::string outDir_, cacheDir_;
    int jobs_;
    bool claimOutDir_ = false, ownsOutDir_ = false, stampNames_ = false;
    std::string privateCache_;
    std::mutex mutex_;
    std::set<std::string> written_;
    std::vector<std::string> failures_;
    std::vector<std::function<void()>> queue_, pending_;
};

// The look an entry or a sheet frame named `name` asks for (missing keys fall back to sensible defaults).
content::Look lookOf(const content::Json& fields, const std::string& theme, const std::string& name);

// Paints a frame whose fields name a game's own "painter" into `out` (with its name in small print
// when `stamp`) in the palette of `theme`; false when they name none.
bool paintForGame(const content::Json& fields, const std::string& theme, const std::string& frame, int width, int height,
                  bool stamp, content::Canvas& out);
// Paints `frame` of the puzzle game's sceneries (named by the game's scenery tables) into `out`;
// false when the game's tables do not name it.
bool paintPuzzleLayer(const std::string& frame, int width, int height, bool stamp, content::Canvas& out);

void makePicture(Generator& gen, const content::Entry& entry);
void makeFace(Generator& gen, const content::Entry& entry);
void makeSheet(Generator& gen, const content::Entry& entry);
void makeSkeleton(Generator& gen, const content::Entry& entry);
void makeSound(Generator& gen, const content::Entry& entry);
void makeFont(Generator& gen, const content::Entry& entry);
void makeStrings(Generator& gen, const content::Entry& entry);
void makeJson(Generator& gen, const content::Entry& entry);
void makeRaw(Generator& gen, const content::Entry& entry);

}  // namespace contentgen
