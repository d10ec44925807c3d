// Manifest loading and range expansion.
#include "tools/content/manifest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"

namespace content {
namespace {

namespace fs = std::filesystem;

// Turns manifest JSON into a flat list of entries, one per asset path. loadDirectory feeds each
// file through loadFile to loadText, which checks every listed object and passes it to
// addExpanded; that makes one copy per range value, with placeholders filled in, and addEntry
// stores the copy unless its path is already taken. The copies live in values_ with their strings
// in pool_, and entries only point at them, so an Entry must not outlive its Catalogue. Faults
// become lines in problems_, and loading goes on with the next item.
const std::set<std::string> kKinds = {"picture", "face", "sheet",   "skeleton", "effect", "music",
                                      "speech",  "font", "strings", "json",     "raw"};

// copyValue drops these keys at every depth, so an expanded copy describes one file and can be
// compared with a copy that was listed differently.
bool isRangeKey(const std::string& key) {
    return key == "range" || key == "each" || key == "range2" || key == "each2";
}

// The values an entry's "range"/"each" (or "range2"/"each2") stand for; {0} without substitution.
std::vector<int> valuesOf(const Json& raw, const char* rangeKey, const char* eachKey, bool& present) {
    std::vector<int> values;
    present = false;
    // A well-formed range wins over a list. [1, 3] gives 1, 2, 3, while [5, 2] gives no values
    // with `present` set, so the entry expands to nothing.
    if (raw.HasMember(rangeKey) && raw[rangeKey].IsArray() && raw[rangeKey].Size() == 2 &&
        raw[rangeKey][0].IsInt() && raw[rangeKey][1].IsInt()) {
        present = true;
        // Ranges are short lists of files; a wider one is a slip, not a million files.
        constexpr int64_t kWidestRange = 10000;
        // The sum is done in 64 bits so that a first value near the int limit cannot overflow. [0,
        // 50000] is cut to 0..10000.
        const int64_t first = raw[rangeKey][0].GetInt(), last = std::min<int64_t>(raw[rangeKey][1].GetInt(), first + kWidestRange);
        for (int64_t v = first; v <= last; ++v) values.push_back(int(v));
    } else if (raw.HasMember(eachKey) && raw[eachKey].IsArray()) {
        // Set even for an empty list, which therefore yields no copies; values that are not
        // integers are skipped.
        present = true;
        for (const auto& v : raw[eachKey].GetArray())
            if (v.IsInt()) values.push_back(v.GetInt());
    }
    // A single dummy value lets the callers' nested loops run once for an axis that is not used.
    if (!present) values.push_back(0);
    return values;
}

// The values of i and j for one copy. While `active` is false strings are copied as they stand,
// braces included.
struct Substitution {
    bool active = false;
    int i = 0, j = 0;
};

// Declared ahead because copyFrames and copyValue call each other.
Json copyValue(const Json& src, const Substitution& sub, rapidjson::MemoryPoolAllocator<>& pool);

// "pick": {"symbol": [a, b, ...]} gives the k-th expanded copy the k-th value (cycling).
void applyPick(const Json& raw, Json& out, size_t k, const Substitution& sub, rapidjson::MemoryPoolAllocator<>& pool) {
    auto pick = raw.FindMember("pick");
    if (pick == raw.MemberEnd() || !pick->value.IsObject()) return;
    for (const auto& m : pick->value.GetObject()) {
        if (!m.value.IsArray() || m.value.Empty()) continue;
        // The lists are read from `raw` and the chosen value gets the same substitution as the
        // rest of the copy. With three values, copy k = 4 takes index 1.
        Json value = copyValue(m.value[rapidjson::SizeType(k % m.value.Size())], sub, pool);
        // Overwrites a member that is already there, since AddMember would leave two of the same
        // name.
        if (out.HasMember(m.name)) out[m.name] = value;
        else out.AddMember(Json(m.name, pool), value, pool);
    }
    // copyValue brought the lists along; without this they would stay in the entry and count in
    // addEntry's comparison.
    out.RemoveMember("pick");
}

// Copies the frames of a sheet, expanding each frame's own range.
Json copyFrames(const Json& frames, const Substitution& outer, rapidjson::MemoryPoolAllocator<>& pool) {
    Json out(rapidjson::kArrayType);
    for (const auto& frame : frames.GetArray()) {
        if (!frame.IsObject()) continue;
        bool hasI = false, hasJ = false;
        auto is = valuesOf(frame, "range", "each", hasI);
        auto js = valuesOf(frame, "range2", "each2", hasJ);
        size_t k = 0;
        for (int i : is)
            for (int j : js) {
                // A frame with its own range replaces both outer variables, so {i} then means the
                // frame's value. A frame without one keeps the values of its entry.
                Substitution sub = outer;
                if (hasI || hasJ) sub = {true, i, j};
                Json copy = copyValue(frame, sub, pool);
                applyPick(frame, copy, k++, sub, pool);
                out.PushBack(copy, pool);
            }
    }
    return out;
}

Json copyValue(const Json& src, const Substitution& sub, rapidjson::MemoryPoolAllocator<>& pool) {
    if (src.IsString()) {
        // Strings are copied into `pool`, because the parsed document they come from is gone once
        // loadText returns.
        std::string s(src.GetString(), src.GetStringLength());
        if (sub.active) s = expandPlaceholders(s, sub.i, sub.j);
        return Json(s.c_str(), rapidjson::SizeType(s.size()), pool);
    }
    if (src.IsArray()) {
        Json out(rapidjson::kArrayType);
        for (const auto& v : src.GetArray()) out.PushBack(copyValue(v, sub, pool), pool);
        return out;
    }
    if (src.IsObject()) {
        Json out(rapidjson::kObjectType);
        for (const auto& m : src.GetObject()) {
            std::string key(m.name.GetString(), m.name.GetStringLength());
            if (isRangeKey(key)) continue;
            // Only an array named "frames" has its elements multiplied by their ranges; other
            // arrays keep one element per source element.
            Json value = (key == "frames" && m.value.IsArray()) ? copyFrames(m.value, sub, pool)
                                                                 : copyValue(m.value, sub, pool);
            out.AddMember(Json(key.c_str(), rapidjson::SizeType(key.size()), pool), value, pool);
        }
        return out;
    }
    return Json(src, pool);
}

// Evaluates one placeholder body such as "i+1:02"; false when it is not one of ours.
bool evaluate(const std::string& body, int i, int j, std::string& out) {
    if (body == "letter" || body == "LETTER" || body == "jletter") {
        int v = body == "jletter" ? j : i;
        // Outside a..z the placeholder is refused and stays in the text as typed.
        if (v < 0 || v > 25) return false;
        out = std::string(1, char((body == "LETTER" ? 'A' : 'a') + v));
        return true;
    }
    if (body.empty() || (body[0] != 'i' && body[0] != 'j')) return false;
    int value = body[0] == 'i' ? i : j;
    // The parts come in a fixed order: factor, then offset, then width. "i*2+1:02" with i = 3 goes
    // 3, 6, 7 and ends as "07".
    size_t pos = 1;
    if (pos < body.size() && body[pos] == '*') {
        size_t start = ++pos;
        while (pos < body.size() && isdigit(static_cast<unsigned char>(body[pos]))) ++pos;
        if (start == pos) return false;
        value *= std::stoi(body.substr(start, pos - start));
    }
    if (pos < body.size() && (body[pos] == '+' || body[pos] == '-')) {
        char sign = body[pos++];
        size_t start = pos;
        while (pos < body.size() && isdigit(static_cast<unsigned char>(body[pos]))) ++pos;
        if (start == pos) return false;
        int delta = std::stoi(body.substr(start, pos - start));
        value += sign == '+' ? delta : -delta;
    }
    int width = 0;
    if (pos < body.size()) {
        // Anything left over that is not a colon with a width makes the whole body unknown.
        if (body[pos] != ':' || pos + 1 >= body.size()) return false;
        std::string fields = body.substr(pos + 1);
        if (!std::all_of(fields.begin(), fields.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)); }))
            return false;
        width = std::stoi(fields);
    }
    // Only digits count towards the width and the sign goes in front, so -3 at width 2 becomes
    // "-03".
    std::string digits = std::to_string(value < 0 ? -value : value);
    while (int(digits.size()) < width) digits = "0" + digits;
    out = (value < 0 ? "-" : "") + digits;
    return true;
}

// A relative path with no ".." part: generated files stay inside the output folder.
bool staysInside(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string expandPlaceholders(const std::string& pattern, int i, int j) {
    std::string out;
    size_t pos = 0;
    while (pos < pattern.size()) {
        size_t open = pattern.find('{', pos);
        if (open == std::string::npos) break;
        size_t close = pattern.find('}', open);
        if (close == std::string::npos) break;
        std::string value;
        // With i = 4, "car_{i:02}_{x}.png" becomes "car_04_{x}.png": a body that evaluate refuses
        // is copied with its braces.
        if (evaluate(pattern.substr(open + 1, close - open - 1), i, j, value)) {
            out += pattern.substr(pos, open - pos) + value;
        } else {
            out += pattern.substr(pos, close + 1 - pos);
        }
        pos = close + 1;
    }
    return out + pattern.substr(pos);
}

bool isKnownKind(const std::string& kind) { return kKinds.count(kind) != 0; }

// A member of the wrong type counts as absent here, as it does in number and flag.
std::string Entry::text(const char* key, const std::string& fallback) const {
    const Json* v = member(key);
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : fallback;
}

std::string Entry::sheetPicture() const {
    std::filesystem::path sheet(path);
    // Without a "texture", "game/car.json" gives "game/car.png". A given texture name is taken
    // from the sheet's folder, not from the assets root.
    std::string picture = text("texture", sheet.stem().string() + ".png");
    std::string folder = sheet.parent_path().generic_string();
    return folder.empty() ? picture : folder + "/" + picture;
}

double Entry::number(const char* key, double fallback) const {
    const Json* v = member(key);
    return v && v->IsNumber() ? v->GetDouble() : fallback;
}

bool Entry::flag(const char* key, bool fallback) const {
    const Json* v = member(key);
    return v && v->IsBool() ? v->GetBool() : fallback;
}

bool Entry::pair(const char* key, int& a, int& b) const {
    const Json* v = member(key);
    if (!v || !v->IsArray() || v->Size() != 2 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber()) return false;
    // Both numbers are converted before either is stored, so `a` and `b` are untouched when the
    // result is false.
    auto first = stage::checkedInt((*v)[0].GetDouble()), second = stage::checkedInt((*v)[1].GetDouble());
    if (!first || !second) return false;
    a = *first;
    b = *second;
    return true;
}

const Json* Entry::member(const char* key) const {
    if (!fields || !fields->IsObject()) return nullptr;
    auto it = fields->FindMember(key);
    return it == fields->MemberEnd() ? nullptr : &it->value;
}

Catalogue::Catalogue() = default;

bool Catalogue::loadDirectory(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    // On an error the iterator equals the end, so the loop does not run and `ec` is examined
    // afterwards.
    for (const auto& item : fs::directory_iterator(dir, ec))
        if (item.path().extension() == ".json") files.push_back(item.path().string());
    if (ec || files.empty()) {
        problems_.push_back("no manifests in " + dir);
        return false;
    }
    // Directory order is unspecified, and addEntry keeps the first entry for a path, so sorting
    // decides which manifest wins.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // loadFile stands left of && so that the remaining files are still loaded, and their faults
    // listed, after a broken one.
    for (const auto& f : files) ok = loadFile(f) && ok;
    return ok;
}

bool Catalogue::loadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problems_.push_back(file + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return loadText(fs::path(file).stem().string(), text.str());
}

bool Catalogue::loadText(const std::string& name, const std::string& jsonText) {
    rapidjson::Document doc;
    std::string why;
    if (!stage::parseJson(jsonText, doc, &why)) {
        problems_.push_back(name + ": broken JSON: " + why);
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("files") || !doc["files"].IsArray()) {
        problems_.push_back(name + ": a manifest is an object with a \"files\" array");
        return false;
    }
    auto textOf = [&](const char* key) {
        return doc.HasMember(key) && doc[key].IsString() ? std::string(doc[key].GetString()) : std::string();
    };
    ManifestInfo info{name, textOf("covers"), 0};
    size_t before = entries_.size();
    // From here on a fault costs only its own entry: the manifest still loads and the result stays
    // true, so callers must also look at problems().
    for (const auto& raw : doc["files"].GetArray()) {
        if (!raw.IsObject() || !raw.HasMember("path") || !raw["path"].IsString() || !raw.HasMember("kind") ||
            !raw["kind"].IsString()) {
            problems_.push_back(name + ": every file needs a \"path\" and a \"kind\"");
            continue;
        }
        if (!isKnownKind(raw["kind"].GetString())) {
            problems_.push_back(name + ": unknown kind \"" + std::string(raw["kind"].GetString()) + "\" for " +
                                raw["path"].GetString());
            continue;
        }
        addExpanded(name, textOf("folder"), textOf("theme"), raw);
    }
    // Counts stored entries: each expanded copy counts, while duplicates and refused paths do not.
    info.entryCount = entries_.size() - before;
    manifests_.push_back(info);
    return true;
}

void Catalogue::addExpanded(const std::string& manifest, const std::string& folder, const std::string& theme,
                            const Json& raw) {
    bool hasI = false, hasJ = false;
    auto is = valuesOf(raw, "range", "each", hasI);
    auto js = valuesOf(raw, "range2", "each2", hasJ);
    // Runs over both loops with j fastest: for i in 0..1 and j in 0..2, the copy i = 1, j = 0 is
    // number 3 for applyPick.
    size_t k = 0;
    for (int i : is)
        for (int j : js) {
            Json& value = makeValue();
            value = copyValue(raw, {hasI || hasJ, i, j}, pool_);
            applyPick(raw, value, k++, {hasI || hasJ, i, j}, pool_);
            std::string path = value["path"].GetString();
            // `folder` is joined without a separator, so it has to end in "/". A path such as
            // "/common/a.png" skips it and becomes "common/a.png".
            path = path.rfind('/', 0) == 0 ? path.substr(1) : folder + path;
            if (!staysInside(path)) {
                problems_.push_back(manifest + ": " + path + " leaves the assets tree");
                continue;
            }
            // Written back because addEntry takes the path from the value itself.
            value["path"].SetString(path.c_str(), rapidjson::SizeType(path.size()), pool_);
            if (!value.HasMember("theme") && !theme.empty())
                value.AddMember("theme", Json(theme.c_str(), pool_), pool_);
            addEntry(manifest, value);
        }
}

Json& Catalogue::makeValue() {
    // A deque does not move its elements when it grows at the end, which keeps the `fields`
    // pointers of earlier entries valid.
    values_.emplace_back();
    return values_.back();
}

void Catalogue::addEntry(const std::string& manifest, Json& fields) {
    std::string path = fields["path"].GetString();
    auto found = byPath_.find(path);
    if (found != byPath_.end()) {
        const Entry& first = entries_[found->second];
        // Compares copies without their themes, so games with different themes may list the same
        // shared file. The first entry stays, theme included, and only other differences are
        // reported.
        Json a(*first.fields, pool_), b(fields, pool_);
        if (a.HasMember("theme")) a.RemoveMember("theme");
        if (b.HasMember("theme")) b.RemoveMember("theme");
        if (a != b)
            problems_.push_back(manifest + ": " + path + " differs from its entry in " + first.manifest);
        return;
    }
    // Stores an index, as growing the vector may move the entries. For the same reason a pointer
    // from find holds only until the next entry is added.
    byPath_[path] = entries_.size();
    entries_.push_back({manifest, path, fields["kind"].GetString(), &fields});
}

const Entry* Catalogue::find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : &entries_[it->second];
}

}  // namespace content
