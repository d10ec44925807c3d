// Sheet property lists: writer, lenient reader, shelf packer.
#include "tools/content/sheet_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numeric>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/checked_number.h"

namespace content {
namespace {

// Converts sprite sheet descriptions to and from property-list XML and lays pictures out on one
// texture page. Reading has two stages: the XML becomes a loosely typed PValue tree, then
// readFrame picks each frame's numbers out of it according to the layout format, with toPixels
// refusing sizes no picture can have. Writing goes straight from a SheetFile to text, using num,
// pairText and rectText to form the brace strings that numbersOf takes apart again. Packing is
// separate from both: packBoxes chooses the places and packPictures copies the pixels there. No
// state is kept between calls.
std::string num(float v) {
    char buf[32];
    if (std::fabs(v - std::round(v)) < 1e-4f) std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string pairText(float a, float b) { return "{" + num(a) + "," + num(b) + "}"; }
std::string rectText(float x, float y, float w, float h) {
    return "{" + pairText(x, y) + "," + pairText(w, h) + "}";
}

// A property-list value, kept loosely typed: the reader is lenient about numeric types.
struct PValue {
    // Decides which member below holds the value; readValue leaves the others at their defaults.
    std::string type;  // dict, array, string, number, bool
    std::string text;
    double number = 0;
    bool boolean = false;
    // Sorted by key, so readSheetPlist delivers frames in name order, whatever the order in the
    // file. Children are held by pointer because PValue is still incomplete here.
    std::map<std::string, std::shared_ptr<PValue>> dict;
    std::vector<std::shared_ptr<PValue>> array;

    // Null for a missing key. The pointer belongs to the tree and dies with it.
    const PValue* get(const std::string& key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : it->second.get();
    }
    double asNumber(double fallback = 0) const {
        if (type == "number") return number;
        if (type == "bool") return boolean ? 1 : 0;
        if (type == "string") {
            try {
                // stod takes the leading number and ignores what follows, so "12px" gives 12; text
                // without a number throws and ends at the fallback.
                return std::stod(text);
            } catch (...) {
            }
        }
        return fallback;
    }
    bool asBool() const {
        if (type == "bool") return boolean;
        if (type == "number") return number != 0;
        // Dictionaries and arrays have empty text and therefore count as false.
        return text == "true" || text == "1";
    }
};

std::shared_ptr<PValue> readValue(const pugi::xml_node& node) {
    auto v = std::make_shared<PValue>();
    std::string name = node.name();
    if (name == "dict") {
        v->type = "dict";
        std::string key;
        bool haveKey = false;
        // Keys and values are siblings in turn, so a key is held until the next element, which
        // becomes its value whatever its tag. An element with no key before it is dropped.
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key" && !haveKey) {
                key = child.text().get();
                haveKey = true;
            } else if (haveKey) {
                // A repeated key replaces the earlier value.
                v->dict[key] = readValue(child);
                haveKey = false;
            }
        }
    } else if (name == "array") {
        v->type = "array";
        for (auto child : node.children())
            if (child.type() == pugi::node_element) v->array.push_back(readValue(child));
    } else if (name == "integer" || name == "real") {
        v->type = "number";
        // atof yields 0 for text that is not a number instead of throwing.
        v->number = std::atof(node.text().get());
    } else if (name == "true" || name == "false") {
        v->type = "bool";
        v->boolean = name == "true";
    } else {
        // Any other tag, string included, is kept as plain text.
        v->type = "string";
        v->text = node.text().get();
    }
    return v;
}

// The numbers of a geometry string such as "{{2,2},{30,28}}", in order.
std::vector<float> numbersOf(const PValue* v) {
    std::vector<float> out;
    if (!v) return out;
    std::string s = v->type == "string" ? v->text : "";
    size_t i = 0;
    while (i < s.size()) {
        if (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '.') {
            size_t used = 0;
            try {
                out.push_back(std::stof(s.substr(i), &used));
            } catch (...) {
                // A lone "-" or "." and a number too large for a float make stof throw. The whole
                // list is dropped then, since skipping one number would shift the others into the
                // wrong places.
                return {};
            }
            // Continue after the characters stof consumed: at "30,28}}" that is 2, which lands on
            // the comma.
            i += std::max<size_t>(used, 1);
        } else {
            ++i;
        }
    }
    return out;
}

// A whole pixel count; anything a picture cannot measure is out of range.
bool toPixels(double v, int& out) {
    constexpr double kLargest = 1 << 20;
    // Checked before the cast, because converting a double that int cannot hold is undefined. On
    // failure out keeps its old value.
    if (!std::isfinite(v) || std::fabs(v) > kLargest) return false;
    // The cast drops the fraction towards zero: 12.9 becomes 12 and -3.5 becomes -3.
    out = int(v);
    return true;
}

// Returns true only when the packed size is positive and the numbers are in range. After false, f
// may be partly filled and must be discarded.
bool readFrame(const std::string& name, const PValue& d, int format, SheetFrame& f) {
    f.name = name;
    // The fallback covers a missing key only; a value that is present but not numeric reads as 0.
    auto number = [&](const char* key, double fallback) { return d.get(key) ? d.get(key)->asNumber() : fallback; };
    if (format == 0) {
        // The order matters: originalWidth and originalHeight fall back to f.w and f.h, which the
        // earlier calls in this chain have just set.
        bool ok = toPixels(number("x", 0), f.x) && toPixels(number("y", 0), f.y) && toPixels(number("width", 0), f.w) &&
                  toPixels(number("height", 0), f.h) && toPixels(number("originalWidth", f.w), f.sourceW) &&
                  toPixels(number("originalHeight", f.h), f.sourceH);
        // These integers serve only the range check; the offsets stored below keep their
        // fractions.
        int offsetX = 0, offsetY = 0;
        ok = ok && toPixels(number("offsetX", 0), offsetX) && toPixels(number("offsetY", 0), offsetY);
        f.offsetX = float(number("offsetX", 0));
        f.offsetY = float(number("offsetY", 0));
        // Original sizes may carry a minus sign; only the magnitude is kept.
        f.sourceW = std::abs(f.sourceW);
        f.sourceH = std::abs(f.sourceH);
        return ok && f.w > 0 && f.h > 0;
    }
    std::vector<float> rect, offset, source;
    if (format == 3) {
        rect = numbersOf(d.get("textureRect"));
        auto size = numbersOf(d.get("spriteSize"));
        // spriteSize overrides the rectangle's own size: {{2,2},{28,30}} with spriteSize {30,28}
        // gives a 30 x 28 frame at 2,2.
        if (rect.size() == 4 && size.size() == 2) {
            rect[2] = size[0];
            rect[3] = size[1];
        }
        offset = numbersOf(d.get("spriteOffset"));
        source = numbersOf(d.get("spriteSourceSize"));
        f.rotated = d.get("textureRotated") && d.get("textureRotated")->asBool();
    } else {
        rect = numbersOf(d.get("frame"));
        offset = numbersOf(d.get("offset"));
        source = numbersOf(d.get("sourceSize"));
        // Format 1 frames are taken as upright even if the key is there.
        f.rotated = format == 2 && d.get("rotated") && d.get("rotated")->asBool();
    }
    if (rect.size() != 4) return false;
    if (!toPixels(rect[0], f.x) || !toPixels(rect[1], f.y) || !toPixels(rect[2], f.w) || !toPixels(rect[3], f.h))
        return false;
    // Scratch for the range check. The offset itself may be a half, as when an odd number of
    // pixels was trimmed along one axis.
    int whole = 0;
    if (offset.size() == 2) {
        if (!toPixels(offset[0], whole) || !toPixels(offset[1], whole)) return false;
        f.offsetX = offset[0];
        f.offsetY = offset[1];
    }
    // Without a usable source size the frame counts as untrimmed.
    f.sourceW = f.w;
    f.sourceH = f.h;
    if (source.size() == 2 && (!toPixels(source[0], f.sourceW) || !toPixels(source[1], f.sourceH))) return false;
    return f.w > 0 && f.h > 0;
}

}  // namespace

// One pass over the bytes, so the ampersands it adds are not escaped again, though a second call
// would do so. Multi-byte UTF-8 passes through unchanged.
std::string escapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string writeSheetPlist(const SheetFile& sheet) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& f : sheet.frames) {
        // Top-left corner of the packed pixels inside the untrimmed picture. offsetY points up
        // while the rectangle counts down, hence the minus: source 40 x 30, packed 30 x 20 and
        // offset 2,3 give 5 + 2 = 7 and 5 - 3 = 2.
        float cx = (f.sourceW - f.w) / 2.f + f.offsetX, cy = (f.sourceH - f.h) / 2.f - f.offsetY;
        out << "    <key>" << escapeXml(f.name) << "</key>\n    <dict>\n";
        // The value is written without escaping, which suits the brace strings passed here; names
        // go through escapeXml separately.
        auto kv = [&](const char* key, const std::string& value) {
            out << "      <key>" << key << "</key>\n      <string>" << value << "</string>\n";
        };
        auto flag = [&](const char* key, bool value) {
            out << "      <key>" << key << "</key>\n      <" << (value ? "true" : "false") << "/>\n";
        };
        if (sheet.format == 3) {
            out << "      <key>aliases</key>\n      <array/>\n";
            kv("spriteOffset", pairText(f.offsetX, f.offsetY));
            kv("spriteSize", pairText(float(f.w), float(f.h)));
            kv("spriteSourceSize", pairText(float(f.sourceW), float(f.sourceH)));
            kv("textureRect", rectText(float(f.x), float(f.y), float(f.w), float(f.h)));
            flag("textureRotated", f.rotated);
        } else {
            kv("frame", rectText(float(f.x), float(f.y), float(f.w), float(f.h)));
            kv("offset", pairText(f.offsetX, f.offsetY));
            flag("rotated", f.rotated);
            kv("sourceColorRect", rectText(cx, cy, float(f.w), float(f.h)));
            kv("sourceSize", pairText(float(f.sourceW), float(f.sourceH)));
        }
        out << "    </dict>\n";
    }
    out << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
        << "    <key>format</key>\n    <integer>" << sheet.format << "</integer>\n"
        << "    <key>size</key>\n    <string>" << pairText(float(sheet.textureW), float(sheet.textureH))
        << "</string>\n"
        << "    <key>textureFileName</key>\n    <string>" << escapeXml(sheet.textureFile) << "</string>\n"
        << "  </dict>\n</dict>\n</plist>\n";
    return out.str();
}

bool readSheetPlist(const std::string& text, SheetFile& out, std::string& error) {
    // Tested first so that a binary list gets its own message instead of an XML parse error.
    if (text.rfind("bplist00", 0) == 0) {
        error = "binary property list (not supported)";
        return false;
    }
    pugi::xml_document doc;
    auto parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = std::string("not XML: ") + parsed.description();
        return false;
    }
    pugi::xml_node top = doc.child("plist").find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
    if (!top || std::string(top.name()) != "dict") {
        error = "no top dictionary";
        return false;
    }
    auto root = readValue(top);
    const PValue* frames = root->get("frames");
    if (!frames || frames->type != "dict") {
        error = "no \"frames\" dictionary";
        return false;
    }
    // Frames are appended below, so results of an earlier read must go first. Failures above this
    // line leave out untouched; later ones leave it partly filled.
    out = SheetFile();
    const PValue* meta = root->get("metadata");
    // A list without metadata or a format entry is read as format 0.
    out.format = meta && meta->get("format") ? stage::intOr(meta->get("format")->asNumber(), -1) : 0;
    if (out.format < 0 || out.format > 3) {
        error = "unknown layout format " + std::to_string(out.format);
        return false;
    }
    if (meta) {
        auto size = numbersOf(meta->get("size"));
        if (size.size() == 2 && (!toPixels(size[0], out.textureW) || !toPixels(size[1], out.textureH))) {
            error = "the sheet's picture size is out of range";
            return false;
        }
        // An entry that is not a string leaves the name empty, and textureNamedBy then uses the
        // plist's own name.
        if (meta->get("textureFileName")) out.textureFile = meta->get("textureFileName")->text;
    }
    for (const auto& [name, value] : frames->dict) {
        SheetFrame f;
        // One bad frame rejects the whole sheet.
        if (value->type != "dict" || !readFrame(name, *value, out.format, f)) {
            error = "frame \"" + name + "\" has no usable rectangle or numbers out of range";
            return false;
        }
        out.frames.push_back(f);
    }
    return true;
}

void packBoxes(std::vector<PackBox>& boxes, int& pageW, int& pageH) {
    const int gap = 2;
    long area = 0;
    int widest = 0;
    for (const auto& b : boxes) {
        int w = b.turned ? b.h : b.w, h = b.turned ? b.w : b.h;
        area += long(w + gap) * (h + gap);
        widest = std::max(widest, w + 2 * gap);
    }
    // The width doubles until the widest box fits and a square page would hold the area plus a
    // quarter for waste. An area of 60000 asks for 75000, more than 256 x 256 = 65536, so the
    // width becomes 512.
    pageW = 256;
    while (pageW < widest || long(pageW) * pageW < area * 5 / 4) pageW *= 2;
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    // Only the indexes are sorted, tallest first, so boxes stay paired with the caller's pictures.
    // Equal heights keep their given order, which makes the layout repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        int ha = boxes[a].turned ? boxes[a].w : boxes[a].h, hb = boxes[b].turned ? boxes[b].w : boxes[b].h;
        return ha > hb;
    });
    int x = gap, y = gap, shelf = 0;
    for (size_t i : order) {
        auto& b = boxes[i];
        int w = b.turned ? b.h : b.w, h = b.turned ? b.w : b.h;
        // Start a new shelf below the tallest box of this one. On a page 256 wide, boxes of 100 x
        // 50, 100 x 40 and 100 x 30 land at 2,2, then 104,2, then 2,54, because 206 + 100 + 2
        // exceeds 256.
        if (x + w + gap > pageW) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        b.x = x;
        b.y = y;
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    pageH = y + shelf + gap;
    // Rounds the height up to a multiple of 4: 86 becomes 88. An empty list gives a page of 256 x
    // 4.
    pageH = (pageH + 3) / 4 * 4;
}

// Boxes and pictures are matched by index, and a surplus on either side is not drawn. The turned
// flag affects only the layout; no pixels are turned here.
Canvas packPictures(const std::vector<Canvas>& pictures, std::vector<PackBox>& boxes) {
    int w = 0, h = 0;
    packBoxes(boxes, w, h);
    Canvas page(w, h);
    for (size_t i = 0; i < boxes.size() && i < pictures.size(); ++i)
        page.blit(pictures[i], float(boxes[i].x), float(boxes[i].y), 1);
    return page;
}

std::string textureNamedBy(const std::string& plistPath) {
    std::ifstream in(plistPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    SheetFile sheet;
    std::string error;
    namespace fs = std::filesystem;
    // An unreadable file yields empty text, fails to parse and so takes the fallback too:
    // maps/a.plist gives maps/a.png.
    std::string name = readSheetPlist(text.str(), sheet, error) && !sheet.textureFile.empty()
                           ? sheet.textureFile
                           : fs::path(plistPath).stem().string() + ".png";
    return (fs::path(plistPath).parent_path() / name).string();
}

}  // namespace content
