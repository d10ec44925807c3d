// --info summaries.
#include "tools/content-check/check/inspect.h"

#include <cmath>
#include <filesystem>

#include <SDL_ttf.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/base/json_text.h"
#include "skeleton/atlas.h"
#include "skeleton/inspect.h"
#include "tools/content-check/check/engine_readers.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/file_facts.h"

namespace contentcheck {
namespace {

namespace fs = std::filesystem;
using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The dot is kept and the letters are lowered, so "Menu.PNG" gives ".png". A name without an
// extension gives "", which matches no branch of describeFile and ends in its unknown-kind error.
std::string extensionOf(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    for (auto& c : ext) c = char(tolower(c));
    return ext;
}

// A JSON file is a skeleton when it has "bones" (and a skeleton section or slots).
bool looksLikeSkeleton(const std::string& file) {
    // The read must succeed before the bytes are parsed, and the document must be an object before
    // HasMember may be asked of it, so the order of the tests in the return matters. A JSON file
    // that fails here is reported by describeFile as an unknown kind, not as a broken skeleton.
    bool ok = false;
    auto bytes = content::readFileBytes(file, ok);
    rapidjson::Document doc;
    return ok && stage::parseJson({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, doc) && doc.IsObject() &&
           doc.HasMember("bones");
}



}  // namespace

// Picks a branch by extension, and each branch adds its own keys to one JSON object that is opened
// before the branches and closed after them. Apart from the skeleton branch, `json` is assigned
// only at the very end, so a failed call leaves the caller's text as it was.
bool describeFile(const std::string& given, std::string& json, std::string& error) {
    std::string file = fs::absolute(given).string();
    if (!fs::is_regular_file(file)) {
        error = "no such file";
        return false;
    }
    // The empty root makes the readers take paths as given, which is why `file` was made absolute
    // first.
    EngineReaders readers("");
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    std::string ext = extensionOf(file);
    w.StartObject();
    if (ext == ".plist") {
        std::vector<FrameFacts> frames;
        if (!readers.readSheet(file, content::textureNamedBy(file), frames, error)) return false;
        w.Key("kind"); w.String("sheet");
        // Only the file name of the texture is printed, so the summary does not depend on the
        // folder the tree lies in.
        w.Key("texture"); w.String(fs::path(content::textureNamedBy(file)).filename().string().c_str());
        w.Key("frames"); w.StartArray();
        for (const auto& f : frames) {
            w.StartObject();
            w.Key("name"); w.String(f.name.c_str());
            w.Key("x"); w.Double(f.x); w.Key("y"); w.Double(f.y); w.Key("w"); w.Double(f.w); w.Key("h"); w.Double(f.h);
            w.Key("rotated"); w.Bool(f.rotated);
            w.Key("offsetX"); w.Double(f.offsetX); w.Key("offsetY"); w.Double(f.offsetY);
            w.Key("sourceW"); w.Double(f.sourceW); w.Key("sourceH"); w.Double(f.sourceH);
            w.EndObject();
        }
        w.EndArray();
    } else if (ext == ".atlas") {
        bool ok = false;
        auto bytes = content::readFileBytes(file, ok);
        auto atlas = skel::Atlas::parse(std::string(bytes.begin(), bytes.end()), &error);
        if (!atlas) return false;
        w.Key("kind"); w.String("atlas");
        w.Key("pages"); w.StartArray();
        // The atlas keeps the regions of all its pages in one list, each with the index of its
        // page. The list is therefore walked once per page, and the regions of other pages are
        // passed over.
        for (size_t p = 0; p < atlas->pages().size(); ++p) {
            const auto& page = atlas->pages()[p];
            w.StartObject();
            w.Key("name"); w.String(page.name.c_str());
            w.Key("width"); w.Int(page.width); w.Key("height"); w.Int(page.height);
            w.Key("pma"); w.Bool(page.premultiplied);
            w.Key("regions"); w.StartArray();
            for (const auto& r : atlas->regions()) {
                if (r.page != int(p)) continue;
                w.StartObject();
                w.Key("name"); w.String(r.name.c_str());
                w.Key("x"); w.Int(r.x); w.Key("y"); w.Int(r.y); w.Key("w"); w.Int(r.width); w.Key("h"); w.Int(r.height);
                w.Key("rotated"); w.Bool(r.rotated);
                w.Key("offsetX"); w.Int(r.offsetX); w.Key("offsetY"); w.Int(r.offsetY);
                w.Key("originalW"); w.Int(r.originalWidth); w.Key("originalH"); w.Int(r.originalHeight);
                w.EndObject();
            }
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
    } else if (ext == ".json" && looksLikeSkeleton(file)) {
        // The skeleton runtime's own inspector reads it, with the atlas beside it.
        json = skel::describeSkeleton(file, &error);
        // The inspector returns a finished JSON text, so the object begun in `buffer` is dropped
        // and the function leaves here without closing it. An empty text counts as failure.
        return !json.empty();
    } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        stage::Image image;
        if (!readers.readPicture(file, image, error)) return false;
        bool ok = false;
        auto bytes = content::readFileBytes(file, ok);
        w.Key("kind"); w.String("picture");
        // The format is judged by the bytes and not by the extension: PNG data in a file named
        // .jpg prints "png".
        w.Key("format"); w.String(content::isPng(bytes) ? "png" : "jpeg");
        w.Key("width"); w.Int(image.width);
        w.Key("height"); w.Int(image.height);
        size_t trailing = 0;
        std::string ignored;
        // The test for at least one trailing byte ensures that the last byte of the file lies
        // after the PNG's end and is not part of its closing chunk.
        if (content::isPng(bytes) && content::pngTrailingBytes(bytes, trailing, ignored) && trailing > 0) {
            w.Key("trailingBytes"); w.Int(int(trailing));
            // The byte is read as signed, so 0xF6 prints as -10 and 0x0A as 10.
            w.Key("faceOffset"); w.Int(int(int8_t(bytes.back())));
        }
    } else if (ext == ".mp3" || ext == ".wav") {
        bool ok = false;
        auto bytes = content::readFileBytes(file, ok);
        content::SoundFacts facts;
        if (!content::readSoundFacts(bytes, facts, error)) return false;
        w.Key("kind"); w.String("sound");
        w.Key("format"); w.String(facts.format.c_str());
        // The length the app's mixer decodes, else the one its frames add up to.
        double seconds = readers.soundLength(file).value_or(facts.seconds);
        // Rounded to whole milliseconds: 1.23456 becomes 1235 / 1000 = 1.235.
        w.Key("seconds"); w.Double(std::round(seconds * 1000) / 1000);
        // When this is false, the seconds above came from the file's own frames and not from the
        // mixer.
        w.Key("decodes"); w.Bool(readers.soundLength(file).has_value());
        w.Key("sampleRate"); w.Int(facts.sampleRate);
        w.Key("channels"); w.Int(facts.channels);
    } else if (ext == ".xml") {
        bool ok = false;
        auto bytes = content::readFileBytes(file, ok);
        std::vector<std::pair<std::string, std::string>> pairs;
        if (!readStringTable(std::string(bytes.begin(), bytes.end()), pairs, error)) return false;
        w.Key("kind"); w.String("strings");
        w.Key("keys"); w.StartArray();
        // Only the keys are listed, in file order, and a key that occurs twice is printed twice.
        for (const auto& [k, v] : pairs) w.String(k.c_str());
        w.EndArray();
    } else if (ext == ".ttf" || ext == ".otf") {
        // SDL_ttf has to be started before a font can be opened, and its start calls are counted,
        // so it is started only when nobody has done so yet.
        if (!TTF_WasInit()) TTF_Init();
        TTF_Font* f = TTF_OpenFont(file.c_str(), 20);
        if (!f) {
            error = TTF_GetError();
            return false;
        }
        w.Key("kind"); w.String("font");
        // SDL_ttf returns null for a font that carries no family or style name, and the writer
        // needs a real string, so "" is written instead.
        w.Key("family"); w.String(TTF_FontFaceFamilyName(f) ? TTF_FontFaceFamilyName(f) : "");
        w.Key("style"); w.String(TTF_FontFaceStyleName(f) ? TTF_FontFaceStyleName(f) : "");
        // One code point from the Hangul Syllables block is the probe for the whole script; the
        // glyph lookup returns 0 when the font lacks it.
        w.Key("hangul"); w.Bool(TTF_GlyphIsProvided32(f, 0xD655) != 0);
        // The name strings belong to the font, so it may be closed only after they have been
        // written to the buffer.
        TTF_CloseFont(f);
    } else {
        error = "unknown kind of file (sheets .plist, atlases .atlas, skeletons .json, pictures, sounds, .xml, fonts)";
        return false;
    }
    w.EndObject();
    json = buffer.GetString();
    return true;
}

}  // namespace contentcheck
