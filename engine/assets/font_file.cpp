// The sfnt table directory walk; every offset is checked against the file's length.
#include "engine/assets/font_file.h"

#include <set>

namespace stage {

namespace {

// Font files are big-endian: 00 01 00 00 reads as 0x00010000. The casts come before the shifts
// because a byte promotes to signed int, which a shift by 24 could overflow.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Returns false so that a check can record its reason and leave in one statement.
bool refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Checks the font whose table directory starts at `start`.
bool isWholeFace(const std::vector<uint8_t>& b, size_t start, std::string* why) {
    // The first test keeps the unsigned subtraction in the second from wrapping round.
    if (start > b.size() || b.size() - start < 12) return refuse(why, "font header cut short");
    const uint32_t version = be32(&b[start]);
    if (version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */)
        return refuse(why, "not a TrueType or OpenType font");
    const size_t tables = be16(&b[start + 4]);
    // The 12-byte header is followed by 16 bytes per table, so 10 tables need 172 bytes from
    // start.
    if (tables == 0 || start + 12 + tables * 16 > b.size()) return refuse(why, "font table directory cut short");
    std::set<std::string> names;
    for (size_t i = 0; i < tables; ++i) {
        const uint8_t* record = &b[start + 12 + i * 16];
        const std::string tag(reinterpret_cast<const char*>(record), 4);
        // The sum is taken in 64 bits: 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and pass.
        // Offsets count from the beginning of the file, even for a face inside a collection.
        const uint64_t offset = be32(record + 8), length = be32(record + 12);
        if (offset + length > b.size()) return refuse(why, "font cut short: table '" + tag + "' lies past the end");
        names.insert(tag);
    }
    if (!names.count("cmap") || !names.count("head")) return refuse(why, "font without a character map");
    // TrueType outlines need both glyf and loca; either CFF table is enough alone.
    if (!(names.count("glyf") && names.count("loca")) && !names.count("CFF ") && !names.count("CFF2"))
        return refuse(why, "font without glyphs");
    return true;
}

}  // namespace

bool isWholeFont(const std::vector<uint8_t>& b, std::string* why) {
    if (b.size() >= 12 && std::string(b.begin(), b.begin() + 4) == "ttcf") {
        // A collection holds its face count at byte 8 and a list of directory offsets from byte
        // 12. One broken face refuses the whole collection.
        const size_t faces = be32(&b[8]);
        if (faces == 0 || faces > 4096 || 12 + faces * 4 > b.size()) return refuse(why, "font collection cut short");
        for (size_t i = 0; i < faces; ++i) {
            if (!isWholeFace(b, be32(&b[12 + i * 4]), why)) return false;
        }
        return true;
    }
    return isWholeFace(b, 0, why);
}

}  // namespace stage
