// Facts read from file bytes without decoding them fully: MP3 and WAV lengths, and the bytes a PNG
// carries after its end chunk (face pictures keep a signed offset there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct SoundFacts {
    std::string format;  // "mp3" or "wav"
    double seconds = 0;
    int sampleRate = 0;
    int channels = 0;
    int frames = 0;  // MP3 frames
};

// Reads an MP3 (frame headers, after an optional ID3v2 tag) or a RIFF WAVE; false with `error`.
bool readSoundFacts(const std::vector<uint8_t>& bytes, SoundFacts& out, std::string& error);

// Number of bytes after the PNG end chunk; false with `error` when `bytes` is not a whole PNG.
bool pngTrailingBytes(const std::vector<uint8_t>& bytes, size_t& trailing, std::string& error);
bool isPng(const std::vector<uint8_t>& bytes);
bool isJpeg(const std::vector<uint8_t>& bytes);

std::vector<uint8_t> readFileBytes(const std::string& path, bool& ok);
bool writeFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace content
