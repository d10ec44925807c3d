/*
 * Finds each story whose first page is a "json" entry of the catalogue and reports what that
 * story's pages call for but the assets tree does not hold. checkStories picks the folders by path
 * and gives each its own short-lived StoryChecker, and these all append to one problem list and
 * share the caller's EngineReaders. Inside a folder page 1 has to be read first, because its total
 * sets how many pages are walked and how many thumbnail frames are wanted. A fault is recorded and
 * the walk goes on, so one run can list many faults of the same story.
 */
#include "tools/content-check/check/story_check.h"

#include <filesystem>
#include <regex>
#include <set>

#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryPageFile.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content/file_facts.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// Given from the root, not from a story folder, so needsSound has to pass fromRoot with it.
constexpr const char* kJumpSound = "sound/snd_jump.mp3";

// Keeps references to the root, the readers and the problem list, so it must not outlive them;
// checkStories uses it as a temporary for a single check() call.
class StoryChecker {
public:
    StoryChecker(const std::string& root, std::string folder, EngineReaders& readers, std::vector<Problem>& problems)
        : root_(root), folder_(std::move(folder)), readers_(readers), problems_(problems) {}

    void check() {
        // Starting at 1 gets page 1 tried in any case, and its total then widens the running loop.
        // If page 1 cannot be read, the loop ends after that one report.
        int total = 1;
        for (int p = 1; p <= total; ++p) {
            std::string path = folder_ + "story" + std::to_string(p) + "_data.json";
            StoryPageFile page;
            if (!readPage(path, page)) continue;
            // A total of 0 or less counts as 1, so the thumbnail check still asks for the frame of
            // page 1.
            if (p == 1) total = std::max(1, page.total);
            else if (page.total != total)
                report(path, "\"total\" is " + std::to_string(page.total) + ", page 1 says " + std::to_string(total));
            checkPage(path, p, page);
        }
        checkThumbnails(total);
    }

private:
    void report(const std::string& path, const std::string& message) { problems_.push_back({path, message}); }

    bool exists(const std::string& path) const { return fs::is_regular_file(fs::path(root_) / path); }

    // `file` (in the story folder, or from the root when `fromRoot`) must be there.
    void needs(const std::string& page, const std::string& file, const std::string& why, bool fromRoot = false) {
        // Plain joining works because folder_ ends with a slash: "story1_2_en/" and "a.png" give
        // "story1_2_en/a.png".
        std::string path = fromRoot ? file : folder_ + file;
        if (!exists(path)) report(page, why + " names " + path + ", which is missing");
    }

    void needsSound(const std::string& page, const std::string& stem, const std::string& why) {
        // An empty stem stands for the shared jump sound; any other stem is a file of the story
        // folder, written without its ".mp3".
        if (stem.empty()) needs(page, kJumpSound, why, true);
        else needs(page, stem + ".mp3", why);
    }

    bool readPage(const std::string& path, StoryPageFile& page) {
        bool ok = false;
        auto bytes = content::readFileBytes((fs::path(root_) / path).string(), ok);
        if (!ok) {
            report(path, "missing");
            return false;
        }
        page = StoryPageFile::parse(std::string(bytes.begin(), bytes.end()), StoryPageFile::kDesignHeight);
        if (!page.loaded) report(path, "unreadable: not a JSON object");
        // Missing keys are reported but do not fail the page. Only `loaded` decides that, so
        // checkPage can run on a page with gaps.
        for (const auto& missing : page.missingKeys) report(path, "required key missing: " + missing);
        return page.loaded;
    }

    void checkDrag(const std::string& path, const StoryDragRecord& drag) {
        // An unset effect needs no file, while one that is set but empty needs the jump sound, so
        // the two cases must stay apart.
        if (drag.effect) needsSound(path, *drag.effect, "a drag object's \"effect\"");
    }

    void checkPage(const std::string& path, int number, const StoryPageFile& page) {
        needs(path, page.back, "\"back\"");
        needs(path, "music/" + std::to_string(page.music) + ".mp3", "\"music\"", true);
        // An empty page effect means no sound at all, unlike a character's empty effect, which
        // needsSound turns into the jump sound.
        if (!page.effect.empty()) needs(path, page.effect + ".mp3", "\"effect\"");
        if (!page.effectOnce.empty()) needs(path, page.effectOnce + ".mp3", "\"effectOnce\"");
        for (const auto& c : page.characters) {
            needs(path, c.name + ".json", "a character's \"name\"");
            needs(path, c.name + ".atlas", "a character's \"name\"");
            needsSound(path, c.effect, "a character's \"effect\"");
            // The run effect is looked up exactly as written, with no ".mp3" added.
            if (c.entryRun && c.entryRun->effect) needs(path, *c.entryRun->effect, "a character's \"runEffect\"");
            if (c.afterTapRun)
                for (const auto& t : c.afterTapRun->targets)
                    if (t.hasSprite) needs(path, t.sprite + ".png", "an \"a_targetMove\" picture");
            if (c.drag) checkDrag(path, *c.drag);
        }
        for (const auto& s : page.sprites) {
            needs(path, s.name, "a sprite's \"name\"");
            if (s.drag) checkDrag(path, *s.drag);
        }
        // Every caption text is spoken by its narration file, and every narration file has its text.
        for (int n = 1; n <= StoryPageFile::kMostTexts; ++n) {
            // Texts count from 1 but narration files from 0: "text1" of page 2 belongs to
            // narr2_0.mp3.
            std::string narration = "narr" + std::to_string(number) + "_" + std::to_string(n - 1) + ".mp3";
            bool spoken = exists(folder_ + narration);
            if (!page.text(n).empty() && !spoken)
                report(path, "\"text" + std::to_string(n) + "\" has no narration " + folder_ + narration);
            if (spoken && page.text(n).empty())
                report(path, folder_ + narration + " has no caption \"text" + std::to_string(n) + "\"");
        }
        // The auto-play file is optional: its absence is no fault, but one that is there must
        // parse.
        std::string autoPlay = folder_ + "story" + std::to_string(number) + "_auto.json";
        if (exists(autoPlay)) {
            bool ok = false;
            auto bytes = content::readFileBytes((fs::path(root_) / autoPlay).string(), ok);
            if (!StoryAutoPlayFile::parse(std::string(bytes.begin(), bytes.end()), StoryPageFile::kDesignHeight).loaded)
                report(autoPlay, "unreadable: not a JSON object");
        }
    }

    void checkThumbnails(int total) {
        std::string plist = folder_ + "story_thumb.plist";
        if (!exists(plist)) return report(plist, "missing: the page list shows its frames");
        std::vector<FrameFacts> frames;
        std::string error;
        if (!readers_.readSheet(plist, folder_ + "story_thumb.png", frames, error))
            return report(plist, "unreadable: " + error);
        // Frames beyond the wanted ones are not reported; a total of 3 asks for sum_p1.png,
        // sum_p2.png and sum_p3.png.
        std::set<std::string> names;
        for (const auto& f : frames) names.insert(f.name);
        for (int p = 1; p <= total; ++p)
            if (!names.count("sum_p" + std::to_string(p) + ".png"))
                report(plist, "missing frame sum_p" + std::to_string(p) + ".png for page " + std::to_string(p));
    }

    const std::string& root_;
    std::string folder_;
    EngineReaders& readers_;
    std::vector<Problem>& problems_;
};

}  // namespace

std::vector<Problem> checkStories(const content::Catalogue& catalogue, const std::string& root,
                                  EngineReaders& readers) {
    // The group keeps the trailing slash that folder_ relies on. regex_match needs the whole path
    // to fit, so story2_data.json or a story nested in another folder does not start a check.
    static const std::regex firstPage(R"((story\d+_\d+_en/)story1_data\.json)");
    std::vector<Problem> problems;
    for (const auto& e : catalogue.entries()) {
        std::smatch m;
        if (e.kind == "json" && std::regex_match(e.path, m, firstPage))
            StoryChecker(root, m[1], readers, problems).check();
    }
    return problems;
}

}  // namespace contentcheck
