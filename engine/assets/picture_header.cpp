// PNG chunk and JPEG marker walking, bounded by the bytes there are.
#include "engine/assets/picture_header.h"

#include <algorithm>

namespace stage {

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool isPng(const Bytes& b) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::equal(signature, signature + 8, b.begin());
}

// The third byte already belongs to the next marker, which is why jpegHeader starts walking at 2.
bool isJpeg(const Bytes& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

std::optional<PictureHeader> pngHeader(const Bytes& b) {
    // The first chunk must be IHDR: length, type, then width and height.
    if (b.size() < 24 || std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return std::nullopt;
    // The size follows the 8-byte signature, the 4-byte chunk length and the 4-byte type.
    uint32_t w = be32(&b[16]), h = be32(&b[20]);
    // Larger values would not fit the int fields.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return PictureHeader{PictureHeader::Format::Png, int(w), int(h)};
}

// Start-of-frame markers carry the size; DHT (C4), JPG (C8) and DAC (CC) share the range but not the layout.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Steps from segment to segment until a frame header gives the size; anything that is not a marker
// where one is due ends the walk without a result.
std::optional<PictureHeader> jpegHeader(const Bytes& b) {
    size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF) return std::nullopt;
        uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            // Advancing by one lets the second FF act as the start of the marker.
            ++pos;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            pos += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan or end before any frame
        size_t length = be16(&b[pos + 2]);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        if (isStartOfFrame(marker)) {
            // The frame segment is read as marker (2), length (2), precision (1), height (2) and
            // width (2), nine bytes in all, with height before width.
            if (pos + 9 > b.size()) return std::nullopt;
            return PictureHeader{PictureHeader::Format::Jpeg, be16(&b[pos + 7]), be16(&b[pos + 5])};
        }
        // A segment at 2 with length 16 puts the next marker at 20.
        pos += 2 + length;
    }
    return std::nullopt;
}

bool pngReachesItsEnd(const Bytes& b) {
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        // A chunk has 12 bytes around its data: length, type and checksum. The usual 13-byte IHDR
        // therefore ends at 8 + 12 + 13 = 33. The checksums are not compared.
        size_t end = pos + 12 + size_t(be32(&b[pos]));
        if (end > b.size()) return false;
        if (std::equal(b.begin() + pos + 4, b.begin() + pos + 8, "IEND")) return true;
        pos = end;
    }
    return false;
}

// The end marker closes every whole JPEG; a few writers pad after it.
bool jpegReachesItsEnd(const Bytes& b) {
    constexpr size_t kTolerated = 1024;
    // Only the last 1024 bytes are searched, so a file of 2000 bytes is scanned down to index 976.
    // In a shorter file the scan stops before the two opening bytes.
    size_t from = b.size() > kTolerated ? b.size() - kTolerated : 2;
    // The caller has already read a header, so the file is not empty and the subtraction cannot
    // wrap.
    for (size_t i = b.size() - 1; i > from; --i) {
        if (b[i - 1] == 0xFF && b[i] == 0xD9) return true;
    }
    return false;
}

bool refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(const Bytes& bytes) {
    if (isPng(bytes)) return pngHeader(bytes);
    if (isJpeg(bytes)) return jpegHeader(bytes);
    return std::nullopt;
}

bool isShowablePicture(const Bytes& bytes, std::string* why) {
    if (bytes.empty()) return refuse(why, "empty file");
    auto header = readPictureHeader(bytes);
    if (!header) {
        // A known signature here means that the format was recognised but no size could be read.
        return refuse(why, isPng(bytes) || isJpeg(bytes) ? "picture header cut short" : "neither a PNG nor a JPEG");
    }
    if (header->width <= 0 || header->height <= 0 || header->width > kMaxPictureSide || header->height > kMaxPictureSide) {
        return refuse(why, "claims " + std::to_string(header->width) + "x" + std::to_string(header->height) +
                               " pixels, more than " + std::to_string(kMaxPictureSide) + " a side");
    }
    // This runs after the size limits, so an oversized picture is refused without walking its
    // chunks.
    bool whole = header->format == PictureHeader::Format::Png ? pngReachesItsEnd(bytes) : jpegReachesItsEnd(bytes);
    if (!whole) return refuse(why, header->format == PictureHeader::Format::Png ? "PNG cut short" : "JPEG cut short");
    return true;
}

}  // namespace stage
