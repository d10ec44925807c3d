// The per-kind checks.
#include "tools/content-check/check/tree_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <SDL_ttf.h>
#include <pugixml.hpp>
#include <rapidjson/document.h>

#include "engine/assets/font_file.h"
#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"
#include "skeleton/animation.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content-check/check/game_list_check.h"
#include "tools/content-check/check/story_check.h"
#include "tools/content/file_facts.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;

// One run's state, with a method for each kind of entry. checkTree fills it by position, so the
// order of the fields must match the braces there. Root and scope are references and must outlive
// it.
struct Checker {
    const std::string& root;
    const TreeScope& scope;
    EngineReaders readers;
    std::vector<Problem> problems;

    void report(const std::string& path, const std::string& message) { problems.push_back({path, message}); }

    // Where `path` is read from: the overlay when it holds the file, else the tree.
    std::string full(const std::string& path) const {
        if (!scope.overlay.empty()) {
            // The overlay wins file by file. The path returned at the end may not exist, so
            // callers test it with present() first or cope with a failed read.
            std::string replaced = (fs::path(scope.overlay) / path).string();
            if (fs::is_regular_file(replaced)) return replaced;
        }
        return (fs::path(root) / path).string();
    }

    // Tests and reports in one step, so a caller that gets false can return without a message of
    // its own.
    bool present(const std::string& path) {
        if (fs::is_regular_file(full(path))) return true;
        report(path, "missing");
        return false;
    }

    // True when `path` is read from the art folder.
    bool fromArt(const std::string& path) const {
        return !scope.overlay.empty() && fs::is_regular_file(fs::path(scope.overlay) / path);
    }

    // A picture of about the expected size: at most half or twice as big, or exactly when asked. Art
    // must have the placeholder's size: the scenes place faces, hit boxes and neighbours by its pixels.
    void checkSize(const std::string& path, const content::Entry& e, int w, int h) {
        int ew, eh;
        // An entry that yields no "size" pair has no size rule and passes.
        if (!e.pair("size", ew, eh)) return;
        std::string problem = sizeProblem(w, h, ew, eh, e.flag("exact"), fromArt(path));
        if (!problem.empty()) report(path, "wrong size: " + problem);
    }

    // Why a w x h picture does not fit where ew x eh is expected; "" when it fits.
    static std::string sizeProblem(int w, int h, int ew, int eh, bool exact, bool art) {
        std::string size = std::to_string(w) + "x" + std::to_string(h);
        std::string expected = std::to_string(ew) + "x" + std::to_string(eh);
        // Art is tested before `exact`: both demand equal sides, but the art message gives the
        // reason that applies to overlay files.
        if (art) return w == ew && h == eh ? "" : size + ", the scene is laid out for " + expected;
        if (exact) return w == ew && h == eh ? "" : size + ", needs exactly " + expected;
        // Multiplying both ways avoids the rounding of a division. For an expected side of 101, 51
        // to 202 pass while 50 and 203 fail. Width and height are judged separately, so one bad
        // side is enough for a fault.
        bool about = w * 2 >= ew && w <= ew * 2 && h * 2 >= eh && h <= eh * 2;
        return about ? "" : size + ", expected about " + expected;
    }

    // The bytes match the picture format the name promises; false (reported) when not.
    bool formatMatches(const std::string& path, const std::string& reportAs) {
        bool ok = false;
        auto bytes = content::readFileBytes(full(path), ok);
        std::string ext = fs::path(path).extension().string();
        // The picture is named in the message only when the fault is filed under another path, as
        // sheet() does with its plist.
        std::string subject = reportAs == path ? "" : " " + path;
        if (ext == ".png" && !content::isPng(bytes)) return report(reportAs, "wrong format:" + subject + " not a PNG"), false;
        if ((ext == ".jpg" || ext == ".jpeg") && !content::isJpeg(bytes))
            return report(reportAs, "wrong format:" + subject + " not a JPEG"), false;
        // Names with other extensions reach this line untested, and the comparison is
        // case-sensitive, so ".PNG" is not examined either.
        return true;
    }

    void picture(const content::Entry& e) {
        if (!present(e.path) || !formatMatches(e.path, e.path)) return;
        bool ok = false;
        // The raw bytes are needed beside the decoded image because the face check looks for data
        // behind the end of the PNG, which the pixels do not show.
        auto bytes = content::readFileBytes(full(e.path), ok);
        stage::Image image;
        std::string error;
        if (!readers.readPicture(e.path, image, error)) return report(e.path, "unreadable: " + error);
        checkSize(e.path, e, image.width, image.height);
        if (e.kind == "face") {
            size_t trailing = 0;
            if (!content::pngTrailingBytes(bytes, trailing, error)) return report(e.path, "unreadable: " + error);
            if (trailing < 1) report(e.path, "face picture without its offset byte after the PNG end");
            // Applies on top of the manifest's size: a 200x300 face may be within the "about"
            // range and still fail here on its width.
            if (image.width < 256 || image.height < 256)
                report(e.path, "wrong size: the games cut a 256x256 square from face pictures");
        }
    }

    void sheet(const content::Entry& e) {
        const std::string texturePath = e.sheetPicture();
        // Both calls are made before either result is tested, so a sheet lacking both files gets
        // both reports in one run.
        bool havePlist = present(e.path), haveTexture = present(texturePath);
        if (!havePlist || !haveTexture || !formatMatches(texturePath, e.path)) return;
        if (!pictureFitsSheet(e.path, texturePath)) return;
        std::vector<FrameFacts> frames;
        std::string error;
        if (!readers.readSheet(e.path, texturePath, frames, error)) return report(e.path, "unreadable: " + error);
        // The map points into `frames`, which must not change while it is used. Of two frames with
        // the same name the later one counts.
        std::map<std::string, const FrameFacts*> byName;
        for (const auto& f : frames) byName[f.name] = &f;
        if (isMenuSheet(e.path)) {
            std::vector<std::string> names;
            for (const auto& f : frames) names.push_back(f.name);
            for (const std::string& fault : thumbnailFaults(names)) report(e.path, fault);
        }
        const content::Json* wanted = e.member("frames");
        // Without a list of wanted frames the sheet has passed once the engine can read it, apart
        // from the menu sheet's thumbnail rules above.
        if (!wanted || !wanted->IsArray()) return;
        for (const auto& w : wanted->GetArray()) {
            if (!w.HasMember("name") || !w["name"].IsString()) continue;
            std::string name = w["name"].GetString();
            auto it = byName.find(name);
            if (it == byName.end()) {
                report(e.path, "missing frame " + name);
                continue;
            }
            if (w.HasMember("size") && w["size"].IsArray() && w["size"].Size() == 2 && w["size"][0].IsInt() &&
                w["size"][1].IsInt()) {
                // Frame sizes are bounded by the sheet store, so these products cannot overflow.
                int ew = w["size"][0].GetInt(), eh = w["size"][1].GetInt();
                // 0 is the fallback, and it then fails the comparison against any expected size
                // above 0.
                int fw = stage::intOr(it->second->sourceW, 0), fh = stage::intOr(it->second->sourceH, 0);
                // Frames are not held to `exact`, but a frame whose plist comes from the overlay
                // must still match its expected size to the pixel.
                std::string problem = sizeProblem(fw, fh, ew, eh, false, fromArt(e.path));
                if (!problem.empty()) report(e.path, "wrong size of frame " + name + ": " + problem);
            }
        }
    }

    // Every frame of the sheet lies inside its picture. Editors state their canvas size, not the
    // picture's, so a picture of another size is reported on the picture only when it cuts a frame.
    bool pictureFitsSheet(const std::string& plist, const std::string& texturePath) {
        bool ok = false;
        auto bytes = content::readFileBytes(full(plist), ok);
        content::SheetFile layout;
        std::string error;
        if (!ok || !content::readSheetPlist(std::string(bytes.begin(), bytes.end()), layout, error)) {
            report(plist, "unreadable: " + error);
            return false;
        }
        stage::Image image;
        if (!readers.readPicture(texturePath, image, error)) {
            report(texturePath, "unreadable: " + error);
            return false;
        }
        // A stated width of 0 or less means the plist gives no size, so there is nothing to
        // compare the picture with.
        const bool statedOtherSize = layout.textureW > 0 && (image.width != layout.textureW || image.height != layout.textureH);
        const bool framesInside = std::all_of(layout.frames.begin(), layout.frames.end(), [&](const content::SheetFrame& f) {
            // A rotated frame lies turned in the picture, so its sides swap: a 40x100 frame takes
            // up 100 across and 40 down.
            const int w = f.rotated ? f.h : f.w, h = f.rotated ? f.w : f.h;
            return f.x + w <= image.width && f.y + h <= image.height;
        });
        // It takes both conditions to stop here. Frames that stick out of a picture of the stated
        // size go on to the engine's own reader.
        if (statedOtherSize && !framesInside) {
            report(texturePath, "wrong size: " + std::to_string(image.width) + "x" + std::to_string(image.height) + ", " +
                                    plist + " is laid out for " + std::to_string(layout.textureW) + "x" +
                                    std::to_string(layout.textureH));
            return false;
        }
        return true;
    }

    void skeleton(const content::Entry& e) {
        bool ok = present(e.path + ".json");
        // present() stands before `&& ok` on purpose: the other way round, a missing .json would
        // skip the test and report of the .atlas.
        ok = present(e.path + ".atlas") && ok;
        if (!ok) return;
        std::string error, culprit;
        // The entry path has no extension and covers two files, so the reader hands back through
        // `culprit` which path the fault belongs to.
        auto data = readers.readSkeleton(e.path, error, &culprit);
        if (!data) return report(culprit, "unreadable: " + error);
        if (const content::Json* an = e.member("animations"); an && an->IsObject())
            for (const auto& m : an->GetObject()) {
                // Only the names in "animations" are used here, not their values. An animation
                // that exists but lasts no time is a fault too.
                const skel::Animation* a = data->findAnimation(m.name.GetString());
                if (!a) report(e.path + ".json", std::string("missing animation ") + m.name.GetString());
                else if (a->duration() <= 0) report(e.path + ".json", std::string("animation ") + m.name.GetString() + " has no length");
            }
        std::vector<std::string> slots;
        // "faceSlots" is a count that becomes names: 2 asks for face0_0 and face0_1, and without
        // it the default of 0 adds none. The names listed in "slots" join the same list and are
        // looked up together.
        for (int k = 0; k < int(e.number("faceSlots", 0)); ++k) slots.push_back("face0_" + std::to_string(k));
        if (const content::Json* s = e.member("slots"); s && s->IsArray())
            for (const auto& v : s->GetArray())
                if (v.IsString()) slots.push_back(v.GetString());
        for (const auto& s : slots)
            if (!data->findSlot(s)) report(e.path + ".json", "missing slot " + s);
        if (const content::Json* ev = e.member("events"); ev && ev->IsArray())
            for (const auto& v : ev->GetArray())
                if (v.IsString() && !data->findEvent(v.GetString()))
                    report(e.path + ".json", std::string("missing event ") + v.GetString());
    }

    void sound(const content::Entry& e) {
        if (!present(e.path)) return;
        bool ok = false;
        auto bytes = content::readFileBytes(full(e.path), ok);
        content::SoundFacts facts;
        std::string error;
        if (!content::readSoundFacts(bytes, facts, error)) return report(e.path, "unreadable: " + error);
        std::string ext = fs::path(e.path).extension().string();
        // The format found in the bytes must equal the extension: "mp3" data in a ".wav" file
        // stops here, before the mixer is asked to decode it.
        if ("." + facts.format != ext) return report(e.path, "wrong format: holds " + facts.format + " audio");
        if (!readers.soundLength(e.path)) return report(e.path, "unreadable: the mixer cannot decode it");
        if (facts.seconds < 0.05) report(e.path, "too short to hear");
        // The length limits are in seconds and both can strike: music of 0.01 s gets two reports,
        // while an effect or speech of 1 s gets none.
        if (e.kind == "music" && facts.seconds < 2) report(e.path, "too short for a music loop");
    }

    void font(const content::Entry& e) {
        if (!present(e.path)) return;
        bool ok = false;
        std::string why;
        // The whole file is tested before SDL_ttf opens it, and `why` carries the reason into the
        // report.
        if (!stage::isWholeFont(content::readFileBytes(full(e.path), ok), &why)) return report(e.path, "unreadable: " + why);
        // SDL_ttf must be initialised before a font is opened. The test keeps later fonts from
        // raising its init count again.
        if (!TTF_WasInit()) TTF_Init();
        TTF_Font* f = TTF_OpenFont(full(e.path).c_str(), 20);
        if (!f) return report(e.path, std::string("unreadable: ") + TTF_GetError());
        // Fonts that must show Korean say so with a sample.
        std::string sample = e.text("glyphs");
        for (size_t i = 0; i < sample.size();) {
            unsigned char c = static_cast<unsigned char>(sample[i]);
            uint32_t cp = c;
            // UTF-8 is decoded by hand, and the lead byte gives the length of the character. For
            // the bytes EA B0 80 the length is 3, the mask 0x0F leaves 0x0A, and two steps of six
            // bits give U+AC00.
            int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (len > 1) cp = c & (0xFF >> (len + 1));
            // The bound on i + k keeps a sample that ends in the middle of a character from being
            // read past its end.
            for (int k = 1; k < len && i + k < sample.size(); ++k) cp = cp << 6 | (sample[i + k] & 0x3F);
            i += len;
            if (!TTF_GlyphIsProvided32(f, cp)) {
                report(e.path, "lacks glyphs for \"" + sample + "\"");
                // One report covers the whole sample. Leaving by break rather than return lets the
                // font be closed below.
                break;
            }
        }
        TTF_CloseFont(f);
    }

    void strings(const content::Entry& e) {
        if (!present(e.path)) return;
        bool ok = false;
        auto bytes = content::readFileBytes(full(e.path), ok);
        std::vector<std::pair<std::string, std::string>> pairs;
        std::string error;
        if (!readStringTable(std::string(bytes.begin(), bytes.end()), pairs, error))
            return report(e.path, "unreadable: " + error);
        std::map<std::string, std::string> table;
        // When a key occurs twice the later text replaces the earlier, so the checks below see the
        // last one.
        for (const auto& [key, value] : pairs) table[key] = value;
        if (const content::Json* entries = e.member("entries"); entries && entries->IsObject())
            for (const auto& m : entries->GetObject()) {
                auto it = table.find(m.name.GetString());
                if (it == table.end()) report(e.path, std::string("missing key ") + m.name.GetString());
                else if (it->second.empty()) report(e.path, std::string("empty text for key ") + m.name.GetString());
            }
    }

    void json(const content::Entry& e) {
        if (!present(e.path)) return;
        bool ok = false;
        auto bytes = content::readFileBytes(full(e.path), ok);
        rapidjson::Document doc;
        std::string why;
        if (!stage::parseJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, doc, &why))
            return report(e.path, "unreadable: not JSON (" + why + ")");
        if (!doc.IsObject()) return report(e.path, "unreadable: not a JSON object");
        std::vector<std::string> keys;
        // A "keys" list takes precedence; the member names of "content" are the required keys only
        // when there is no such list.
        if (const content::Json* k = e.member("keys"); k && k->IsArray()) {
            for (const auto& v : k->GetArray())
                if (v.IsString()) keys.push_back(v.GetString());
        } else if (const content::Json* c = e.member("content"); c && c->IsObject()) {
            for (const auto& m : c->GetObject()) keys.push_back(m.name.GetString());
        }
        const content::Json* model = e.member("content");
        for (const auto& k : keys) {
            if (!doc.HasMember(k.c_str())) {
                report(e.path, "missing key " + k);
                continue;
            }
            // The value must have the shape the manifest's own copy has (what the code reads).
            if (!model || !model->IsObject() || !model->HasMember(k.c_str())) continue;
            bool fixed = false;
            // "fixed" lists the keys whose lists must keep their length; for a key whose value is
            // not a list it has no effect.
            if (const content::Json* f = e.member("fixed"); f && f->IsArray())
                for (const auto& v : f->GetArray()) fixed = fixed || (v.IsString() && k == v.GetString());
            std::string why = shapeDifference((*model)[k.c_str()], doc[k.c_str()], fixed);
            if (!why.empty()) report(e.path, "key " + k + " " + why);
        }
    }

    // "" when `actual` has the type of `expected`; in lists the values both have share their types, and
    // `fixedLength` lists must be as long as the manifest's.
    static std::string shapeDifference(const content::Json& expected, const rapidjson::Value& actual, bool fixedLength) {
        auto kind = [](const rapidjson::Value& v) {
            // Whole and fractional numbers share one kind, so 1 and 1.5 match.
            return v.IsNumber() ? "a number" : v.IsString() ? "a text" : v.IsArray() ? "a list" : v.IsObject() ? "an object"
                                                                                              : v.IsBool() ? "true or false" : "null";
        };
        // The std::string makes this a comparison of the text; two bare char pointers would be
        // compared by address.
        if (std::string(kind(expected)) != kind(actual)) return std::string("should be ") + kind(expected);
        if (!expected.IsArray()) return "";
        if (fixedLength && expected.Size() != actual.Size())
            return "should hold " + std::to_string(expected.Size()) + " values, holds " + std::to_string(actual.Size());
        // Only the positions both lists have are compared, so without a fixed length [1, 2] fits a
        // model of [1, 2, 3]. A nested list has to be a list, but its contents are not looked
        // into.
        for (rapidjson::SizeType i = 0; i < std::min(expected.Size(), actual.Size()); ++i)
            if (std::string(kind(expected[i])) != kind(actual[i]))
                return "value " + std::to_string(i + 1) + " should be " + kind(expected[i]);
        return "";
    }
};

}  // namespace

bool readStringTable(const std::string& text, std::vector<std::pair<std::string, std::string>>& pairs,
                     std::string& error) {
    pugi::xml_document doc;
    auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        error = std::string("not XML: ") + result.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // pugixml accepts any well-formed XML, so the root name is what tells a string table from
    // another document.
    if (std::string(root.name()) != "dict") {
        error = "the root element is not \"dict\"";
        return false;
    }
    // The body moves `node` itself, two siblings per round. Only the first element is sought by
    // the name "key"; after that, position alone decides what is key and what is value. A last key
    // with nothing after it gets an empty value, and a dict without keys gives no pairs but still
    // succeeds.
    for (pugi::xml_node node = root.child("key"); node;) {
        std::string key = node.text().get();
        node = node.next_sibling();
        std::string value = node ? node.text().get() : "";
        if (node) node = node.next_sibling();
        pairs.push_back({key, value});
    }
    return true;
}

std::string stemOf(const std::string& path) {
    fs::path p(path);
    // Only the last extension goes, so "a/b.c.png" gives "a/b.c". generic_string writes forward
    // slashes on every platform, which keeps the comparisons in inScope valid.
    return (p.parent_path() / p.stem()).generic_string();
}

bool inScope(const content::Entry& e, const TreeScope& scope) {
    if (scope.only.empty()) return true;
    return std::any_of(scope.only.begin(), scope.only.end(), [&](const std::string& file) {
        // The stems link companions such as a.png and a.plist. The last test serves entries
        // written without an extension whose name holds a dot: for "x/hero.v2", stemOf would cut
        // ".v2", yet the stem of "x/hero.v2.atlas" is that very path.
        return file == e.path || stemOf(file) == stemOf(e.path) || stemOf(file) == e.path;
    });
}

std::vector<Problem> checkTree(const content::Catalogue& catalogue, const std::string& root, const TreeScope& scope) {
    // The readers get the same root and overlay as the Checker, so that both can look for a file
    // in the same places.
    Checker c{root, scope, EngineReaders(root, scope.overlay), {}};
    for (const auto& e : catalogue.entries()) {
        if (!inScope(e, scope)) continue;
        // A kind not named in this chain falls through to the last branch, where the file merely
        // has to be present.
        if (e.kind == "picture" || e.kind == "face") c.picture(e);
        else if (e.kind == "sheet") c.sheet(e);
        else if (e.kind == "skeleton") c.skeleton(e);
        else if (e.kind == "effect" || e.kind == "music" || e.kind == "speech") c.sound(e);
        else if (e.kind == "font") c.font(e);
        else if (e.kind == "strings") c.strings(e);
        else if (e.kind == "json") c.json(e);
        else c.present(e.path);
    }
    // The story faults have to join before the sort, or they would trail behind the rest instead
    // of standing at their paths.
    for (auto& p : checkStories(catalogue, root, c.readers)) c.problems.push_back(std::move(p));
    // A stable sort keeps the faults of one path in the order they were found.
    std::stable_sort(c.problems.begin(), c.problems.end(),
                     [](const Problem& a, const Problem& b) { return a.path < b.path; });
    return c.problems;
}

}  // namespace contentcheck
