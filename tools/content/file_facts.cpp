// MP3 frame walking, WAV header reading, PNG chunk walking.
#include "tools/content/file_facts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/base/checked_number.h"

namespace content {
namespace {

// Works out sound lengths and PNG trailing data by stepping through headers in a byte vector,
// without decoding samples or pixels. A sound goes to the WAVE chunk walk when it carries the RIFF
// and WAVE marks, and otherwise to a walk over MPEG frames that adds up their durations. Each walk
// checks that a header fits before reading it and reports a cut-off file through the error text.
// On failure the sound facts may be partly filled, but the format is set only on success. The
// remaining functions move whole files between disk and memory.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t le32(const uint8_t* p) { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[1] << 8 | p[0]); }

// The frame count of a "Xing" or "Info" header inside the frame at [from, to), or -1.
long promisedFrames(const std::vector<uint8_t>& b, size_t from, size_t to) {
    // Twelve bytes are needed from the tag on: the tag, a flags word and the count, four each.
    for (size_t i = from; i + 12 <= to; ++i) {
        bool tag = (b[i] == 'X' && b[i + 1] == 'i' && b[i + 2] == 'n' && b[i + 3] == 'g') ||
                   (b[i] == 'I' && b[i + 1] == 'n' && b[i + 2] == 'f' && b[i + 3] == 'o');
        // Bit 0 of the flags says whether a count follows; without it the header promises nothing
        // and the result is -1.
        if (tag) return (be32(&b[i + 4]) & 1) ? long(be32(&b[i + 8])) : -1;
    }
    return -1;
}

bool readWav(const std::vector<uint8_t>& b, SoundFacts& out, std::string& error) {
    // The first chunk starts after the 12 bytes of RIFF mark, size and WAVE mark.
    size_t pos = 12;
    int byteRate = 0;
    while (pos + 8 <= b.size()) {
        uint32_t size = le32(&b[pos + 4]);
        std::string id(reinterpret_cast<const char*>(&b[pos]), 4);
        if (id == "fmt " && pos + 24 <= b.size()) {
            out.channels = le16(&b[pos + 10]);
            out.sampleRate = int(le32(&b[pos + 12]));
            byteRate = stage::intOr(double(le32(&b[pos + 16])), 0);
        } else if (id == "data") {
            // The duration needs the byte rate, so a data chunk that comes before the format
            // chunk, or after one with a zero rate, ends in the error below.
            if (byteRate <= 0) break;
            // The loop condition guarantees pos + 8 is within the file, so this subtraction cannot
            // wrap.
            size_t available = std::min<size_t>(size, b.size() - pos - 8);
            if (available < size) {
                error = "WAVE cut short: its data chunk promises " + std::to_string(size) + " bytes, " +
                        std::to_string(available) + " are there";
                return false;
            }
            out.format = "wav";
            out.seconds = double(available) / byteRate;
            return true;
        }
        // Sized in size_t: a chunk size near 4 GiB must move past the end, not wrap back to here.
        size_t next = pos + 8 + size_t(size) + (size & 1);
        if (next > b.size()) break;
        pos = next;
    }
    error = "WAVE without format or data";
    return false;
}

}  // namespace

bool readSoundFacts(const std::vector<uint8_t>& b, SoundFacts& out, std::string& error) {
    out = SoundFacts();
    if (b.size() >= 12 && std::string(b.begin(), b.begin() + 4) == "RIFF" &&
        std::string(b.begin() + 8, b.begin() + 12) == "WAVE")
        return readWav(b, out, error);
    size_t pos = 0;
    // The tag size is stored in four bytes of seven bits each, and excludes the 10-byte tag
    // header. Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the frame search starts at 267. A
    // size past the end skips the loop and reports that no frames were found.
    if (b.size() >= 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        pos = 10 + (size_t(b[6] & 0x7f) << 21 | size_t(b[7] & 0x7f) << 14 | size_t(b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    static const int kBitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[3] = {44100, 48000, 32000};
    double seconds = 0;
    int frames = 0;
    // The frame count an encoder's "Xing"/"Info" header (in the first frame) promises, when it does.
    long promised = -1;
    while (pos + 4 <= b.size()) {
        // A frame begins with eleven set bits. Until the first frame is found the search moves one
        // byte at a time; after that, a mismatch ends the audio.
        if (b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) {
            if (frames > 0) break;  // trailing tag or junk after the audio
            ++pos;
            continue;
        }
        int version = (b[pos + 1] >> 3) & 3;  // 3 = MPEG1, 2 = MPEG2, 0 = MPEG2.5
        int layer = (b[pos + 1] >> 1) & 3;    // 1 = layer III
        int bitrateIndex = b[pos + 2] >> 4, rateIndex = (b[pos + 2] >> 2) & 3, padding = (b[pos + 2] >> 1) & 1;
        // Rejects reserved values, other layers and bitrates the table cannot give. It must run
        // before the lookups, since a rate index of 3 would read past kRates.
        if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
            if (frames > 0) break;
            ++pos;
            continue;
        }
        bool mpeg1 = version == 3;
        int rate = kRates[rateIndex] / (mpeg1 ? 1 : (version == 2 ? 2 : 4));
        int bitrate = kBitrates[mpeg1 ? 0 : 1][bitrateIndex] * 1000;
        int samples = mpeg1 ? 1152 : 576;
        // Integer division drops the fraction, as the format expects: 144 * 128000 / 44100 gives
        // 417 bytes, or 418 with padding.
        size_t length = size_t(samples / 8 * bitrate / rate + padding);
        if (length < 4) break;
        if (frames == 0) promised = promisedFrames(b, pos, std::min(b.size(), pos + length));
        out.sampleRate = rate;
        out.channels = (b[pos + 3] >> 6) == 3 ? 1 : 2;
        seconds += double(samples) / rate;
        ++frames;
        pos += length;
    }
    // A single match could be chance bytes that look like a header, so at least two frames in a
    // row are required.
    if (frames < 2) {
        error = "no MPEG audio frames";
        return false;
    }
    // A whole file ends where its last frame does (or carries a tag after it); past the end it was cut.
    if (pos > b.size()) {
        error = "MP3 cut short: its last frame ends past the end of the file";
        return false;
    }
    // The header's own frame is not counted in its promise.
    if (promised >= 0 && frames - 1 < promised) {
        error = "MP3 cut short: " + std::to_string(frames - 1) + " of the " + std::to_string(promised) +
                " frames its header promises";
        return false;
    }
    out.format = "mp3";
    out.frames = frames;
    out.seconds = seconds;
    return true;
}

bool isPng(const std::vector<uint8_t>& b) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}

bool isJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

bool pngTrailingBytes(const std::vector<uint8_t>& b, size_t& trailing, std::string& error) {
    if (!isPng(b)) {
        error = "not a PNG";
        return false;
    }
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        uint32_t length = be32(&b[pos]);
        std::string type(reinterpret_cast<const char*>(&b[pos + 4]), 4);
        // Length, type and checksum take 12 bytes around the chunk data, and the length counts the
        // data alone. The checksum is stepped over, not verified.
        size_t end = pos + 12 + size_t(length);
        if (end > b.size()) break;
        if (type == "IEND") {
            trailing = b.size() - end;
            return true;
        }
        pos = end;
    }
    error = "PNG without an end chunk";
    return false;
}

// ok tells whether the file could be opened, which separates an empty file from a missing one;
// both return an empty vector.
std::vector<uint8_t> readFileBytes(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    if (!ok) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

bool writeTextFile(const std::string& path, const std::string& text) {
    // Binary mode keeps line ends as given on every platform, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

}  // namespace content
