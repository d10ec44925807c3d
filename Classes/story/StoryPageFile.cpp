/*
 * Turns the JSON text of a page into a StoryPageFile whose positions are already in scene
 * coordinates. parse first makes sure the text is an object, then fills the page values and hands
 * each keyed record to its own reader; characterRecord and spriteRecord in turn call the readers
 * for nested parts such as drags. Those nested readers return nullopt when the key that marks
 * their part is absent, while a missing required key is logged, noted and read as empty. A partly
 * filled file therefore still gives a loaded page. The visible height is passed down because the
 * vertical flip needs it.
 */
#include "Classes/story/StoryPageFile.h"

#include <limits>

#include <rapidjson/document.h>

#include "Classes/story/StoryJsonReader.h"
#include "engine/base/log.h"

namespace {

using namespace StoryJsonReader;

// Required keys missing from the page being read (one reader runs at a time, on the main thread or
// in a tool).
thread_local std::vector<std::string>* currentMissingKeys = nullptr;

// The keys a shipped page always carries; a missing one reads as empty (or 0), is logged and kept.
void noteMissing(const char* where, const char* key) {
    stage::logLine("story page: %s without \"%s\"; read as empty", where, key);
    if (currentMissingKeys) currentMissingKeys->push_back(std::string(where) + " without \"" + key + "\"");
}

std::string requiredText(const Value& object, const char* key, const char* where) {
    auto value = optionalText(object, key);
    if (!value) noteMissing(where, key);
    return value.value_or("");
}

// A position the file counts from 1, counted from 0 (the lowest int stays as it is: no valid index).
int countedFromZero(int fromOne) { return fromOne == std::numeric_limits<int>::min() ? fromOne : fromOne - 1; }

// The file counts y downward from the top and the engine counts it upward, so y is flipped. The
// extra 1 treats y as a row counted from 0: with a height of 614, y 0 becomes 613 and y 100
// becomes 513.
stage::Vec2 pointFromTop(const Value& object, float height) {
    return stage::Vec2{number(object, "x"), height - number(object, "y") - 1};
}

// One reader serves both "backZoom" and "backMove", so x and y are taken over as written, without
// a flip. "a_duration" is read only together with "a_delay", because without a hold there is
// nothing to undo.
std::optional<StoryTimedChange> timedChange(const Value& object, const char* key) {
    const Value* v = member(object, key);
    if (!v || !v->IsObject()) return std::nullopt;
    StoryTimedChange change;
    change.x = number(*v, "x");
    change.y = number(*v, "y");
    change.duration = number(*v, "duration");
    change.delay = number(*v, "delay");
    change.returnDelay = optionalNumber(*v, "a_delay");
    if (change.returnDelay) change.returnDuration = number(*v, "a_duration");
    return change;
}

// Groups of `size` values of a flat array; the last group may lack its final, unread value.
template <class Read>
void readGroups(const Value& array, rapidjson::SizeType size, Read read) {
    rapidjson::SizeType count = array.Size();
    // The bound asks for one value less than a full group, so callers must not read index at +
    // size - 1. With size 4 and 7 values, groups start at 0 and 4, and the second reads indexes 4
    // to 6; with 6 values the second group is dropped.
    for (rapidjson::SizeType at = 0; at + size - 1 <= count; at += size) read(array, at);
}

// The values every target group starts with: target (from 1), "after", "afterVar".
StoryRunTarget targetHead(const Value& group, rapidjson::SizeType at) {
    // Reads three values, which the bound in readGroups guarantees for both group sizes in use.
    // Target 1 in the file becomes index 0, and a 0 becomes -1, which is no valid index.
    StoryRunTarget t;
    t.target = countedFromZero(asInteger(group[at]));
    t.after = asText(group[at + 1]);
    t.afterVar = asInteger(group[at + 2]);
    return t;
}

std::vector<StoryRunTarget> runTargets(const Value& object) {
    std::vector<StoryRunTarget> targets;
    const Value* plain = member(object, "a_target");
    // "a_target" wins by being present: when it is there, "a_targetMove" is not looked at, even if
    // "a_target" is not an array and so gives no targets.
    const Value* moving = plain ? nullptr : member(object, "a_targetMove");
    if (plain && plain->IsArray()) {
        readGroups(*plain, 4, [&](const Value& a, rapidjson::SizeType at) { targets.push_back(targetHead(a, at)); });
    } else if (moving && moving->IsArray()) {
        // Groups of 12 are read up to offset 10, so a list of 23 values still gives two complete
        // targets.
        readGroups(*moving, 12, [&](const Value& a, rapidjson::SizeType at) {
            StoryRunTarget t = targetHead(a, at);
            t.hasSprite = true;
            t.sprite = asText(a[at + 3]);
            t.spritePosition = {asNumber(a[at + 4]), asNumber(a[at + 5])};
            t.spriteAction = asInteger(a[at + 6]);
            t.spriteActionTime = asNumber(a[at + 7]);
            // A displacement has no origin to convert, so only its sign changes: 30 downward in
            // the file becomes -30 here. The sprite position above is taken over as written.
            t.spriteAfterTargetRun = {asNumber(a[at + 8]), -asNumber(a[at + 9])};
            t.spriteAfterTargetRunTime = asNumber(a[at + 10]);
            targets.push_back(t);
        });
    }
    return targets;
}

std::optional<StoryAfterTapRun> afterTapRun(const Value& object) {
    // The key "a_runX" alone decides whether there is a run; a purely vertical run therefore still
    // has to carry it, with the value 0. entryRun treats "runX" in the same way.
    if (!has(object, "a_runX")) return std::nullopt;
    StoryAfterTapRun run;
    run.displacement = {number(object, "a_runX"), -number(object, "a_runY")};
    run.time = number(object, "a_runTime");
    run.after = requiredText(object, "a_runAfter", "an after-tap run");
    run.afterVar = integer(object, "a_runVar");
    run.targets = runTargets(object);
    return run;
}

std::optional<StoryEntryRun> entryRun(const Value& object) {
    if (!has(object, "runX")) return std::nullopt;
    StoryEntryRun run;
    run.displacement = {number(object, "runX"), -number(object, "runY")};
    run.delay = number(object, "runDelay");
    run.time = number(object, "runTime");
    run.effect = optionalText(object, "runEffect");
    run.after = requiredText(object, "runAfter", "an entry run");
    run.afterVar = integer(object, "runVar");
    return run;
}

std::optional<StoryWanderArea> wanderArea(const Value& object, float height) {
    const Value* move = member(object, "move");
    if (!move || !move->IsArray() || move->Size() != 4) return std::nullopt;
    const auto& m = *move;
    // Edges are flipped without the extra 1 that pointFromTop takes off: at a height of 614, a y
    // of 100 gives 514 here. An array that does not hold exactly four values means no wandering.
    return StoryWanderArea{asNumber(m[0]), height - asNumber(m[1]), asNumber(m[2]), height - asNumber(m[3])};
}

std::optional<stage::Rect> dropRectangle(const Value& drag) {
    const Value* r = member(drag, "targetRect");
    if (!r || !r->IsArray() || r->Size() != 4) return std::nullopt;
    float x = float(asInteger((*r)[0])), top = float(asInteger((*r)[1]));
    float w = float(asInteger((*r)[2])), h = float(asInteger((*r)[3]));
    // The file gives the top edge, while the rectangle starts at its lower edge, so the height is
    // taken off too: top 100 and height 50 give y = 614 - 100 - 50 = 464.
    return stage::Rect{x, StoryPageFile::kDesignHeight - top - h, w, h};
}

std::optional<StoryDragRecord> dragRecord(const Value& object, bool ofCharacter) {
    const Value* d = member(object, "drag");
    if (!d || !d->IsObject()) return std::nullopt;
    StoryDragRecord drag;
    drag.effect = optionalText(*d, "effect");
    drag.targetRect = dropRectangle(*d);
    // A drop rectangle replaces the target character, and the "target" key is then not read: the
    // index becomes 0 for a character and -1 for a sprite. Without a rectangle, "target" is taken
    // over as an index from 0, unlike the "charData" numbers below, which count from 1.
    drag.target = drag.targetRect ? (ofCharacter ? 0 : -1) : integer(*d, "target");
    for (int c : integers(*d, "charData")) drag.charData.push_back(countedFromZero(c));
    // Kept counted from 1, because the sign tells characters from sprites and an index of 0 could
    // not carry one.
    drag.removeData = integers(*d, "removeData");
    drag.special = integer(*d, "special");
    // Other values of "special" do not use these keys, so they are neither read nor reported as
    // missing.
    if (drag.special == 0) {
        drag.action = requiredText(*d, "action", "a drag object");
        drag.actionVar = integer(*d, "actionVar");
        if (ofCharacter) drag.dragAction = requiredText(*d, "dragAction", "a character's drag object");
    }
    return drag;
}

StoryCharacterRecord characterRecord(const Value& c, float height) {
    StoryCharacterRecord r;
    r.name = requiredText(c, "name", "a character");
    r.position = pointFromTop(c, height);
    r.z = integer(c, "z");
    r.first = requiredText(c, "first", "a character");
    r.firstVar = integer(c, "firstVar");
    r.delay = optionalNumber(c, "delay");
    r.entryRun = entryRun(c);
    // The name serves as the default sound, so it has to be read before this line. An "effect"
    // that is present but empty stays empty and keeps its own meaning.
    r.effect = text(c, "effect", r.name);
    r.second = requiredText(c, "second", "a character");
    r.secondVar = integer(c, "secondVar");
    r.type = integer(c, "type");
    r.zoom = optionalNumber(c, "zoom");
    r.zoomVar = number(c, "zoomVar");
    r.backZoom = timedChange(c, "backZoom");
    r.backMove = timedChange(c, "backMove");
    r.afterTapRun = afterTapRun(c);
    r.wander = wanderArea(c, height);
    r.drag = dragRecord(c, true);
    return r;
}

StorySpriteRecord spriteRecord(const Value& s, float height) {
    StorySpriteRecord r;
    r.name = requiredText(s, "name", "a sprite");
    r.position = pointFromTop(s, height);
    r.z = integer(s, "z");
    r.backVar = integer(s, "backVar");
    r.backSpeed = integer(s, "backSpeed");
    r.action = integer(s, "action");
    r.distanceY = number(s, "distanceY");
    r.actionDuration = number(s, "actionDuration");
    r.motion = integer(s, "motion");
    r.drag = dragRecord(s, false);
    return r;
}

StoryTouchArea touchArea(const Value& t, float height) {
    StoryTouchArea area;
    area.index = integer(t, "index");
    area.action = requiredText(t, "action", "a touch area");
    area.actionVar = integer(t, "actionVar");
    area.left = number(t, "left");
    area.right = number(t, "right");
    // After the flip top is the larger value, as StoryTouchArea::contains expects: at a height of
    // 614, top 100 and bottom 200 become 514 and 414.
    area.top = height - number(t, "top");
    area.bottom = height - number(t, "bottom");
    return area;
}

void readNarrationTexts(const Value& doc, StoryPageFile& page) {
    for (int n = 1; n <= StoryPageFile::kMostTexts; ++n) page.texts[n] = text(doc, ("text" + std::to_string(n)).c_str());
    page.nameForms[0] = integer(doc, "textVar");
    // The key numbers run two ahead of the index: insert 1 reads "textVar3" and insert 39 reads
    // "textVar41". "textVar2" is not read.
    for (int insert = 1; insert < StoryPageFile::kMostTexts; ++insert)
        page.nameForms[insert] = integer(doc, ("textVar" + std::to_string(insert + 2)).c_str());
}

}  // namespace

const std::string& StoryPageFile::text(int n) const {
    // The result is a reference, so the empty text for a number out of range must outlive the
    // call.
    static const std::string none;
    return n >= 1 && n <= kMostTexts ? texts[n] : none;
}

int StoryPageFile::nameForm(int insert) const {
    return insert >= 0 && insert < kMostTexts ? nameForms[insert] : 0;
}

StoryPageFile StoryPageFile::parse(const std::string& json, float visibleHeight) {
    StoryPageFile page;
    rapidjson::Document doc;
    if (!parseObject(doc, json, "story page file")) return page;
    page.loaded = true;
    // From here on noteMissing also appends to this page's list. The pointer refers to a local
    // object, so it has to be cleared before parse returns.
    currentMissingKeys = &page.missingKeys;

    page.total = StoryJsonReader::integer(doc, "total");
    page.music = StoryJsonReader::integer(doc, "music");
    // The namespace is spelled out because the member function text hides the reader of the same
    // name inside this class.
    page.effect = StoryJsonReader::text(doc, "effect");
    page.effectOnce = StoryJsonReader::text(doc, "effectOnce");
    if (auto t = StoryJsonReader::optionalNumber(doc, "narrTime")) page.narrTime = *t;
    else noteMissing("the page", "narrTime");
    readNarrationTexts(doc, page);

    page.back = requiredText(doc, "back", "the page");
    page.backVar = StoryJsonReader::integer(doc, "backVar");
    page.backSpeed = StoryJsonReader::integer(doc, "backSpeed");
    page.backTime = StoryJsonReader::number(doc, "backTime");
    page.backZoom = StoryJsonReader::optionalNumber(doc, "backZoom");
    page.backZoomTime = StoryJsonReader::number(doc, "backZoomTime");
    page.backZoomJump = StoryJsonReader::integer(doc, "backZoomJump");

    page.weather = StoryJsonReader::integer(doc, "weather");
    page.weatherVar = StoryJsonReader::optionalInteger(doc, "weatherVar");

    for (const Value* c : keyedRecords(doc, "char")) page.characters.push_back(characterRecord(*c, visibleHeight));
    for (const Value* s : keyedRecords(doc, "sprite")) page.sprites.push_back(spriteRecord(*s, visibleHeight));
    for (const Value* t : keyedRecords(doc, "touch")) page.touchAreas.push_back(touchArea(*t, visibleHeight));
    currentMissingKeys = nullptr;
    return page;
}
