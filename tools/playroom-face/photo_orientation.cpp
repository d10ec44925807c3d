// EXIF orientation: the JPEG's APP1 "Exif" segment holds a TIFF directory whose tag 0x0112 says how
// the stored picture must be turned; see photo_orientation.h.
#include "tools/playroom-face/photo_orientation.h"

#include <cstring>

namespace face_tool {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;

struct TiffReader {
    const uint8_t* data;
    size_t size;
    bool bigEndian;

    bool has(size_t at, size_t count) const { return at <= size && count <= size - at; }
    uint16_t u16(size_t at) const {
        return bigEndian ? uint16_t(data[at] << 8 | data[at + 1]) : uint16_t(data[at + 1] << 8 | data[at]);
    }
    uint32_t u32(size_t at) const {
        return bigEndian ? uint32_t(u16(at)) << 16 | u16(at + 2) : uint32_t(u16(at + 2)) << 16 | u16(at);
    }
};

// The orientation in a TIFF block (the Exif payload after "Exif\0\0"); 1 when absent or broken.
int orientationInTiff(const uint8_t* tiff, size_t size) {
    if (size < 8 || (std::memcmp(tiff, "MM", 2) != 0 && std::memcmp(tiff, "II", 2) != 0)) return 1;
    TiffReader r{tiff, size, tiff[0] == 'M'};
    size_t directory = r.u32(4);
    if (!r.has(directory, 2)) return 1;
    int entries = r.u16(directory);
    for (int i = 0; i < entries; ++i) {
        size_t entry = directory + 2 + size_t(i) * 12;
        if (!r.has(entry, 12)) return 1;
        if (r.u16(entry) != kOrientationTag) continue;
        int value = r.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace

int exifOrientation(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
    // Walk the segments before the picture data; the Exif note comes early.
    for (size_t at = 2; at + 4 <= bytes.size();) {
        if (bytes[at] != 0xFF) return 1;
        uint8_t marker = bytes[at + 1];
        // Start of scan: the picture data follows, no more notes.
        if (marker == 0xDA) return 1;
        size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) return 1;
        const uint8_t* payload = bytes.data() + at + 4;
        size_t payloadSize = length - 2;
        if (marker == 0xE1 && payloadSize > 6 && std::memcmp(payload, "Exif\0\0", 6) == 0) {
            return orientationInTiff(payload + 6, payloadSize - 6);
        }
        at += 2 + length;
    }
    return 1;
}

content::Canvas upright(const content::Canvas& photo, int orientation) {
    if (orientation <= 1 || orientation > 8) return photo;
    const int w = photo.width(), h = photo.height();
    // Orientations 5 to 8 are stored turned by a quarter: the upright picture is h wide.
    const bool quarter = orientation >= 5;
    content::Canvas out(quarter ? h : w, quarter ? w : h);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            int sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x; sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y; sy = x; break;
                case 6: sx = y; sy = h - 1 - x; break;
                case 7: sx = w - 1 - y; sy = h - 1 - x; break;
                case 8: sx = w - 1 - y; sy = x; break;
            }
            out.put(x, y, photo.at(sx, sy));
        }
    }
    return out;
}

}  // namespace face_tool
