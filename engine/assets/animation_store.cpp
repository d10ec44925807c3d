/*
 * Builds frame animations and keeps them by name, either handed in from code or read from a
 * property list. Loading a list runs in order: parse the file, load the sheets it names, then turn
 * each entry into an animation whose frames are looked up in the sheet store. Bad entries are
 * skipped one by one, so a file can load in part. The store holds a counted reference to what it
 * keeps, while newly created animations are autoreleased.
 */
#include "engine/assets/animation_store.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/file_system.h"
#include "engine/assets/plist_value.h"
#include "engine/assets/sheet_store.h"
#include "engine/base/log.h"

namespace stage {

using detail::PlistValue;

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delaySeconds, unsigned loops) {
    return makeAutoreleased<Animation>(frames, delaySeconds, loops);
}

Animation* Animation::createWithFrameNames(const SheetStore& sheets, const std::vector<std::string>& names,
                                           float delaySeconds, unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (const auto& name : names) {
        // A missing name shortens the animation instead of leaving a gap: three names with one
        // unknown give two frames.
        if (SpriteFrame* frame = sheets.frame(name)) frames.push_back(frame);
    }
    return create(frames, delaySeconds, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delaySeconds, unsigned loops) {
    // Appends through addFrame, which drops nulls, so frames_ never holds an empty frame.
    for (SpriteFrame* frame : frames) addFrame(frame);
    delayPerUnit_ = delaySeconds;
    loops_ = loops;
    return true;
}

void Animation::addFrame(SpriteFrame* frame, float delayUnits) {
    if (frame) frames_.push_back({frame, delayUnits});
}

float Animation::getDuration() const {
    float units = 0;
    for (const auto& f : frames_) units += f.delayUnits;
    // Units of 1, 2 and 1 at 0.1 seconds per unit give 0.4 seconds; loops are not counted, and no
    // frames give 0.
    return units * delayPerUnit_;
}

AnimationStore::AnimationStore(FileSystem* files, SheetStore* sheets) : files_(files), sheets_(sheets) {}

void AnimationStore::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) return;
    animations_[name] = animation;
}

Animation* AnimationStore::animation(const std::string& name) const {
    auto it = animations_.find(name);
    if (it == animations_.end()) {
        logLine("animation: none called %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void AnimationStore::removeAnimation(const std::string& name) { animations_.erase(name); }

void AnimationStore::removeAll() { animations_.clear(); }

namespace {

// A delay or a count from the file when it is a sensible one (finite, 0 to `largest`), else `fallback`.
double boundedOr(std::optional<double> value, double largest, double fallback) {
    // The presence test must come first, as the later ones read the value. With a limit of 1e6 and
    // fallback 1, a loop count of -1 or 2e6 becomes 1.
    return value && std::isfinite(*value) && *value >= 0 && *value <= largest ? *value : fallback;
}

constexpr double kLongestDelaySeconds = 3600;
// Keeps the count within unsigned range, since converting a negative or oversized double is
// undefined; 2.7 loops truncate to 2.
constexpr double kMostLoops = 1e6;

}  // namespace

int AnimationStore::addAnimationsFile(const std::string& plistFile) {
    if (!files_ || !sheets_ || !files_->isFileExist(plistFile)) {
        logLine("animation: %s not found", plistFile.c_str());
        return 0;
    }
    std::string error;
    PlistValue root = PlistValue::parse(files_->getStringFromFile(plistFile), error);
    const PlistValue* animations = root.isDict() ? root.find("animations") : nullptr;
    if (!animations || !animations->isDict()) {
        logLine("animation: %s is broken (%s)", plistFile.c_str(), error.empty() ? "no animations" : error.c_str());
        return 0;
    }
    // Layout 2 names the sheets its frames come from.
    const PlistValue* properties = root.find("properties");
    // Having "properties" is what selects layout 2, here and again for each animation below.
    if (properties) {
        if (const PlistValue* sheets = properties->find("spritesheets")) {
            for (const auto& sheet : sheets->items()) {
                // Sheets must be loaded before the loop below looks up their frames; ones already
                // loaded are left alone.
                if (!sheet.text().empty() && !sheets_->isSheetLoaded(sheet.text())) sheets_->addSheet(sheet.text());
            }
        }
    }
    int added = 0;
    for (const auto& [name, dict] : animations->members()) {
        const PlistValue* frames = dict.find("frames");
        if (!frames || !frames->isArray()) {
            logLine("animation: %s: %s has no frames, skipped", plistFile.c_str(), name.c_str());
            continue;
        }
        // Starts empty and is autoreleased, so skipping it further down needs no cleanup.
        auto* animation = Animation::create({}, 0);
        if (properties) {
            animation->setDelayPerUnit(float(boundedOr(dict.numberAt("delayPerUnit", 0), kLongestDelaySeconds, 0)));
            animation->setLoops(unsigned(boundedOr(dict.numberAt("loops", 1), kMostLoops, 1)));
            animation->setRestoreOriginalFrame(dict.boolAt("restoreOriginalFrame", false));
            for (const auto& entry : frames->items()) {
                SpriteFrame* frame = sheets_->frame(entry.stringAt("spriteframe"));
                animation->addFrame(frame, float(boundedOr(entry.numberAt("delayUnits", 1), kLongestDelaySeconds, 1)));
            }
        } else {
            animation->setDelayPerUnit(float(boundedOr(dict.numberAt("delay", 0), kLongestDelaySeconds, 0)));
            // In this layout each entry is just a frame name, lasting one unit, and the animation
            // keeps its default single loop.
            for (const auto& entry : frames->items()) animation->addFrame(sheets_->frame(entry.text()));
        }
        if (animation->getFrames().empty()) {
            logLine("animation: %s: %s has no known frames, skipped", plistFile.c_str(), name.c_str());
            continue;
        }
        addAnimation(animation, name);
        // Replacing a stored animation of the same name counts too.
        ++added;
    }
    return added;
}

}  // namespace stage
