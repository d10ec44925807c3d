// The art reloader; see art_reload.h.
#include "desktop/art_reload.h"

#include <filesystem>

#include "desktop/art_mirror.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "skeleton/skeleton_store.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

constexpr double kNewsSeconds = 3;

}  // namespace

// Only the last extension goes: "a/hero.atlas.png" gives "a/hero.atlas", not "a/hero".
std::string companionStem(const std::string& path) {
    fs::path p(path);
    return (p.parent_path() / p.stem()).generic_string();
}

// The watch is built from parts_.art, since `parts` has been moved from by then; this needs parts_
// to stay declared before watch_.
ArtReloader::ArtReloader(Parts parts) : parts_(std::move(parts)), watch_(parts_.art) {}

ArtReloader::~ArtReloader() = default;

void ArtReloader::afterFrame() {
    notice_.afterFrame();
    if (!parts_.watch) return;
    std::vector<std::string> changed = watch_.changes();
    if (!changed.empty()) take(changed, false);
}

// Passes false so that a file still changing is taken at once, without waiting for a second equal
// look.
void ArtReloader::reloadNow() {
    take(watch_.changesNow(false), true);
}

void ArtReloader::take(const std::vector<std::string>& changed, bool remakeAnyway) {
    // Files held back earlier are judged again along with the new ones. If hero.atlas was held for
    // a fault in hero.png, saving hero.png alone brings both back here, and both can be taken
    // together.
    pending_.insert(changed.begin(), changed.end());
    std::vector<std::string> files(pending_.begin(), pending_.end());
    std::vector<ArtFinding> findings;
    // A removed file brings the placeholder back: nothing to judge.
    std::vector<std::string> present;
    for (const auto& f : files)
        if (fs::is_regular_file(fs::path(parts_.art) / f)) present.push_back(f);
    if (parts_.judge && !present.empty()) findings = parts_.judge(parts_.assets, parts_.art, present);

    std::set<std::string> blocked;
    std::string problem, news;
    size_t problems = 0;
    // Every finding is logged, but the corner has one line: the first blocking finding, or else
    // the first piece of news.
    for (const auto& finding : findings) {
        std::string line = finding.path + ": " + finding.message;
        stage::logLine("art: %s", line.c_str());
        if (!finding.blocks) {
            if (news.empty()) news = line;
            continue;
        }
        if (problems++ == 0) problem = line;
        blocked.insert(companionStem(finding.path));
    }
    std::vector<std::string> taken;
    for (const auto& f : files) {
        // Skipped before the erase below, so a blocked file stays in pending_ and is tried again
        // at the next change or F5.
        if (blocked.count(companionStem(f))) continue;
        // The stores and the mixer forget the old version under both the names it had and will have.
        if (parts_.stores) parts_.stores->textures().forgetFile(f);
        if (parts_.audio) {
            parts_.audio->stopAllEffects();
            parts_.audio->unloadEffect(f);
        }
        // A failed copy also leaves the file pending. Its message replaces any finding's, and it
        // is not counted in `problems`.
        if (parts_.mirror && !parts_.mirror->take(f)) {
            problem = f + ": cannot be taken into " + parts_.mirror->folder();
            continue;
        }
        if (parts_.audio) parts_.audio->unloadEffect(f);
        if (parts_.stores) parts_.stores->reloadFile(f);
        taken.push_back(f);
        pending_.erase(f);
    }
    // Cleared once for the whole batch, after the last file is in place and before the scene is
    // made again.
    if (!taken.empty()) skel::SkeletonStore::shared().clear();
    bool remade = false;
    if ((!taken.empty() || remakeAnyway) && parts_.remaker) remade = parts_.remaker->remakeRunningScene();

    if (!problem.empty()) {
        // With three blocking findings the first is shown with "(and 2 more)". A failed copy alone
        // leaves `problems` at 0, hence the guard against wrapping below zero.
        size_t more = problems > 1 ? problems - 1 : 0;
        notice_.show(problem + (more ? " (and " + std::to_string(more) + " more)" : "") +
                         (pending_.empty() ? "" : "; the version before is shown"),
                     true);
        // A problem is shown without a time limit and hides the news of files taken in the same
        // pass.
        return;
    }
    if (taken.empty() && !remakeAnyway) return;
    std::string what = taken.size() == 1 ? taken.front() : std::to_string(taken.size()) + " files";
    std::string done = taken.empty() ? "nothing changed in the art folder" : "reloaded " + what;
    // `remade` is also false when there is no remaker to ask.
    if (!remade) done += "; this screen shows it when it is next opened";
    stage::logLine("art: %s", done.c_str());
    notice_.show(news.empty() ? done : done + " - " + news, false, kNewsSeconds);
}

}  // namespace desktop
