// Damaging bytes; see damage.h.
#include "tools/damage-tree/damage.h"

#include <algorithm>
#include <filesystem>
#include <random>

namespace damagetree {

namespace {

// Lower case makes "A.PNG" count as a picture too. The lambda takes unsigned char because tolower
// is undefined for negative values.
std::string extensionOf(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool isPicture(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg"; }
bool nests(const std::string& ext) { return ext == ".json" || ext == ".plist" || ext == ".xml"; }

std::vector<uint8_t> textBytes(const std::string& text) { return {text.begin(), text.end()}; }

// The size fields of a PNG's IHDR or a JPEG's frame header set to 20000 x 20000.
std::vector<uint8_t> claimHuge(std::vector<uint8_t> b) {
    // 20000 is 0x4E20, high byte first as both formats store it: 78 * 256 + 32.
    const uint8_t huge[2] = {0x4E, 0x20};
    // A PNG holds its width at byte 16 and its height at byte 20, four bytes each, so 24 bytes are
    // needed.
    if (b.size() >= 24 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
        for (size_t at : {16u, 20u}) {
            b[at] = b[at + 1] = 0;
            b[at + 2] = huge[0];
            b[at + 3] = huge[1];
        }
        return b;
    }
    // Looks for a baseline or progressive JPEG frame header. After the marker come two bytes of
    // length and one of precision, so height is at i + 5 and width at i + 7. Without such a header
    // the bytes come back unchanged.
    for (size_t i = 2; i + 9 < b.size(); ++i) {
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            for (size_t at : {i + 5, i + 7}) {
                b[at] = huge[0];
                b[at + 1] = huge[1];
            }
            break;
        }
    }
    return b;
}

}  // namespace

const char* nameOf(Damage damage) {
    switch (damage) {
        case Damage::Truncated: return "truncated";
        case Damage::Zeroed: return "zeroed";
        case Damage::Garbage: return "garbage";
        case Damage::HugeDimensions: return "huge";
        case Damage::DeepNesting: return "deep";
    }
    return "?";
}

// Three kinds suit any file; the extension decides whether a picture or nesting kind is added.
std::vector<Damage> damagesFor(const std::string& path) {
    std::vector<Damage> list = {Damage::Truncated, Damage::Zeroed, Damage::Garbage};
    const std::string ext = extensionOf(path);
    if (isPicture(ext)) list.push_back(Damage::HugeDimensions);
    if (nests(ext)) list.push_back(Damage::DeepNesting);
    return list;
}

std::vector<uint8_t> damaged(const std::vector<uint8_t>& bytes, Damage damage, const std::string& path, uint32_t seed) {
    switch (damage) {
        // Half is rounded down: 5 bytes leave 2, and a single byte leaves none.
        case Damage::Truncated: return {bytes.begin(), bytes.begin() + long(bytes.size() / 2)};
        case Damage::Zeroed: return std::vector<uint8_t>(bytes.size(), 0);
        case Damage::Garbage: {
            // The standard fixes this generator's sequence, so a seed gives the same garbage on
            // every platform.
            std::mt19937 noise(seed);
            std::vector<uint8_t> out(bytes.size());
            for (auto& b : out) b = uint8_t(noise());
            return out;
        }
        case Damage::HugeDimensions: return claimHuge(bytes);
        // The original bytes are ignored; the path only selects the format. 100000 levels are
        // opened and none is closed, to strain parsers that recurse.
        case Damage::DeepNesting: {
            const std::string ext = extensionOf(path);
            if (ext == ".json") return textBytes("{\"a\": " + std::string(100000, '['));
            std::string deep = "<?xml version=\"1.0\"?><plist><dict><key>frames</key>";
            for (int i = 0; i < 100000; ++i) deep += "<dict><key>k</key>";
            return textBytes(deep);
        }
    }
    return bytes;
}

}  // namespace damagetree
