// Runs the makers over the catalogue: pictures on worker threads, sounds as queued encoder jobs.
#include "tools/contentgen/generator.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace contentgen {
namespace fs = std::filesystem;

// Turns a catalogue into files in two passes over one job list. run() lists one job per entry and
// worker threads drain the list; work that makers hand to queue() meanwhile collects in pending_
// and becomes the second pass. Makers report through outputPath() and fail(), which fill the
// written set and the failure list under the same mutex. removeStale() compares the output folder
// with that written set, so it has to follow run() on the same object.
Generator::Generator(std::string outDir, std::string cacheDir, int jobs, bool claimOutDir)
    : outDir_(std::move(outDir)), cacheDir_(std::move(cacheDir)), jobs_(std::max(1, jobs)), claimOutDir_(claimOutDir) {
    // An empty folder name stays empty, since adding the slash would turn it into the root folder.
    if (!outDir_.empty() && outDir_.back() != '/') outDir_ += '/';
    // Without a cache the sounds still go through one, private to this run, so parallel jobs that
    // make the same sound share it safely.
    if (cacheDir_.empty()) {
        std::string pattern = (fs::temp_directory_path() / "contentgen-XXXXXX").string();
        // mkdtemp fills in the X's inside the string itself, so the string then holds the real
        // folder name. If it fails, both members stay empty and the destructor has nothing to
        // remove.
        if (mkdtemp(pattern.data())) cacheDir_ = privateCache_ = pattern;
    }
}

Generator::~Generator() {
    std::error_code ec;
    // The error code keeps remove_all from throwing out of a destructor. A cache folder given by
    // the caller is not in privateCache_, so it survives.
    if (!privateCache_.empty()) fs::remove_all(privateCache_, ec);
}

std::string Generator::outputPath(const std::string& relative) {
    fs::path full = fs::path(outDir_) / relative;
    std::error_code ec;
    fs::create_directories(full.parent_path(), ec);
    std::lock_guard<std::mutex> lock(mutex_);
    // Stored in canonical form because removeStale() looks files up that way. The path is recorded
    // before the file exists, so an older copy also stays when the new write fails.
    written_.insert(fs::weakly_canonical(full).string());
    return full.string();
}

void Generator::fail(const std::string& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    failures_.push_back(message);
}

// Goes to pending_ because the workers read queue_ without a lock while a pass runs. Only jobs
// queued during the first pass get run.
void Generator::queue(std::function<void()> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(job));
}

void Generator::make(const content::Entry& e) {
    if (e.kind == "picture") makePicture(*this, e);
    else if (e.kind == "face") makeFace(*this, e);
    else if (e.kind == "sheet") makeSheet(*this, e);
    else if (e.kind == "skeleton") makeSkeleton(*this, e);
    else if (e.kind == "effect" || e.kind == "music" || e.kind == "speech") makeSound(*this, e);
    else if (e.kind == "font") makeFont(*this, e);
    else if (e.kind == "strings") makeStrings(*this, e);
    else if (e.kind == "json") makeJson(*this, e);
    else if (e.kind == "raw") makeRaw(*this, e);
}

void Generator::runQueue() {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < jobs_; ++t)
        workers.emplace_back([&] {
            // Each fetch of the shared counter gives an index to one thread only. With 3 jobs and
            // 2 threads, indexes 0 to 2 are worked and 3 and 4 end the loops. A job must not
            // throw, as an exception leaving a thread ends the program.
            for (size_t i = next++; i < queue_.size(); i = next++) queue_[i]();
        });
    for (auto& w : workers) w.join();
    queue_.clear();
}

namespace {
// Marks a folder as written by contentgen.
const char* kMarker = ".contentgen";
}  // namespace

bool Generator::run(const content::Catalogue& catalogue) {
    std::error_code ec;
    bool fresh = !fs::exists(outDir_) || fs::is_empty(outDir_, ec);
    // Decided before the marker is written below; afterwards any folder would pass as the
    // generator's own.
    ownsOutDir_ = claimOutDir_ || fresh || fs::exists(fs::path(outDir_) / kMarker);
    fs::create_directories(outDir_, ec);
    if (ownsOutDir_) {
        std::ofstream(fs::path(outDir_) / kMarker) << "written by contentgen; files no manifest names are removed\n";
        // Without this record removeStale() would delete the marker, and the next run would no
        // longer recognise the folder.
        written_.insert(fs::weakly_canonical(fs::path(outDir_) / kMarker).string());
    } else {
        std::cerr << "contentgen: " << outDir_ << " was not made by contentgen; old files there are kept\n";
    }
    if (!cacheDir_.empty()) fs::create_directories(cacheDir_, ec);
    // Every entry becomes one job; makers that call external encoders queue further jobs.
    for (const auto& entry : catalogue.entries()) queue_.push_back([this, &entry] { make(entry); });
    runQueue();
    // The workers have been joined, so no lock is needed here. The clear that follows matters
    // because a moved-from vector has no guaranteed contents.
    queue_ = std::move(pending_);
    pending_.clear();
    runQueue();
    for (const auto& f : failures_) std::cerr << "contentgen: " << f << "\n";
    return failures_.empty();
}

void Generator::removeStale() {
    if (!ownsOutDir_) return;
    std::error_code ec;
    // Paths are collected first and deleted afterwards, so the folder walk does not run over
    // entries that are vanishing. Folders left empty stay.
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(outDir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && !written_.count(fs::weakly_canonical(it->path()).string()))
            stale.push_back(it->path());
    for (const auto& p : stale) fs::remove(p, ec);
}

content::Look lookOf(const content::Json& fields, const std::string& theme, const std::string& name) {
    // A value of the wrong type counts as missing and gives the fallback.
    auto text = [&](const char* key, const std::string& fallback) {
        auto it = fields.FindMember(key);
        return it != fields.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : fallback;
    };
    content::Look look;
    look.look = text("look", "object");
    look.theme = text("theme", theme);
    look.title = text("title", "");
    look.symbol = text("symbol", "");
    look.name = name;
    look.colour = text("colour", "");
    look.expression = text("expression", "rest");
    look.pose = text("pose", "");
    look.holding = text("holding", "");
    look.notes = fields.HasMember("notes") && fields["notes"].IsBool() && fields["notes"].GetBool();
    if (fields.HasMember("horizon") && fields["horizon"].IsNumber()) look.horizon = fields["horizon"].GetFloat();
    if (fields.HasMember("captionAt") && fields["captionAt"].IsNumber()) look.captionAt = fields["captionAt"].GetFloat();
    if (fields.HasMember("margin") && fields["margin"].IsInt()) look.margin = fields["margin"].GetInt();
    // Text such as "12" is accepted too; text that does not start with a number gives 0.
    if (fields.HasMember("margin") && fields["margin"].IsString()) look.margin = std::atoi(fields["margin"].GetString());
    if (fields.HasMember("facePlace") && fields["facePlace"].IsArray() && fields["facePlace"].Size() == 3) {
        look.faceX = fields["facePlace"][0].GetFloat();
        look.faceY = fields["facePlace"][1].GetFloat();
        look.faceSize = fields["facePlace"][2].GetFloat();
    }
    if (fields.HasMember("facePlace2") && fields["facePlace2"].IsArray() && fields["facePlace2"].Size() == 3) {
        look.face2X = fields["facePlace2"][0].GetFloat();
        look.face2Y = fields["facePlace2"][1].GetFloat();
        look.face2Size = fields["facePlace2"][2].GetFloat();
    }
    return look;
}

}  // namespace contentgen
