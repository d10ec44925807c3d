// Sound files of known length made on the spot: a sine tone as 16-bit mono WAV, and as MP3 through
// the `lame` encoder when it is installed.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline void putLittleEndian(std::ofstream& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

// Writes `seconds` of a sine tone at `frequency` Hz; true on success.
inline bool writeToneWav(const std::string& path, double seconds, double frequency = 440, int rate = 22050) {
    const uint32_t samples = uint32_t(seconds * rate + 0.5);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    putLittleEndian(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2);  // PCM
    putLittleEndian(out, 1, 2);  // mono
    putLittleEndian(out, uint32_t(rate), 4);
    putLittleEndian(out, uint32_t(rate) * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out.write("data", 4);
    putLittleEndian(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        double value = std::sin(2 * M_PI * frequency * i / rate) * 0.3;
        putLittleEndian(out, uint32_t(int16_t(value * 32767)) & 0xffff, 2);
    }
    return bool(out);
}

inline bool hasLame() {
    return std::system("command -v lame >/dev/null 2>&1") == 0;
}

// Encodes a tone as MP3 with lame; false when lame is missing or fails.
inline bool writeToneMp3(const std::string& path, double seconds) {
    std::string wav = path + ".wav";
    if (!writeToneWav(wav, seconds, 440, 44100) || !hasLame()) return false;
    std::string command = "lame --quiet -b 64 '" + wav + "' '" + path + "'";
    bool ok = std::system(command.c_str()) == 0;
    std::remove(wav.c_str());
    return ok;
}

}  // namespace testing_support
