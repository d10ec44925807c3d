// Sounds: effects and music synthesised here, speech from espeak-ng, encoded to MP3 with lame. Each
// sound is cached by a hash of everything that decides its bytes, so rebuilds only copy files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

#include "tools/content/file_facts.h"
#include "tools/content/painter.h"
#include "tools/contentgen/generator.h"

// POSIX leaves it to the program to declare this; runProgram passes it on so that child programs
// get the same environment.
extern char** environ;

namespace contentgen {
namespace {

namespace fs = std::filesystem;
// Samples per second for all sound synthesised here, in one channel.
constexpr int kRate = 22050;
// Bump when the synthesis changes, so cached sounds are made again.
constexpr const char* kSoundVersion = "sound-v1";

// A small xorshift generator, so the same seed gives the same sound on each run. The state must
// not be 0, since shifts and xors would keep it there; setting the lowest bit in the constructor
// rules that out. next() returns -1 to 1 in steps of 0.0001.
struct Noise {
    uint32_t state;
    explicit Noise(uint64_t seed) : state(uint32_t(seed) | 1) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state % 20001) / 10000.f - 1.f;
    }
};

// A triangle wave with a period of 1: phase 0 gives -1, 0.25 gives 0 and 0.5 gives 1.
float tri(float phase) { return 2.f * std::fabs(2.f * (phase - std::floor(phase + 0.5f))) - 1.f; }

// Computes each sample from a pitch f, a waveform v and an envelope env. The seed picks a base
// pitch from 300 to 660 Hz in steps of 60, so sounds of the same tone still differ. An unknown
// tone becomes a plain fading note at the base pitch. The minimum of 0.03 seconds keeps n above 0,
// which the divisions by n need.
std::vector<float> effect(const std::string& tone, float seconds, uint64_t seed) {
    size_t n = size_t(std::max(0.03f, seconds) * kRate);
    std::vector<float> s(n);
    Noise noise(seed);
    double phase = 0;
    float base = 300.f + float(seed % 7) * 60.f;
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kRate, u = float(i) / n;
        // The default envelope rises within 2.5 ms to avoid a click at the start, then decays to
        // about 0.02 at the end.
        float env = std::exp(-4.f * u) * std::min(1.f, t * 400.f);
        float f = base, v = 0;
        // This chain sets the pitch and, for some tones, replaces the envelope; the chain after it
        // picks the waveform. For a ding, the envelope starts again at 0.35 of the length, just
        // where the pitch jumps up.
        if (tone == "chirp_up") f = base + 900 * u;
        else if (tone == "chirp_down") f = base + 900 * (1 - u);
        else if (tone == "pop") { f = base * 2 * (1 - 0.5f * u); env = std::exp(-14.f * u); }
        else if (tone == "bubble") f = base + 600 * u + 80 * std::sin(t * 60);
        else if (tone == "buzz") f = 150 + 6 * std::sin(t * 40);
        else if (tone == "drum") { f = 130 - 80 * u; env = std::exp(-6.f * u); }
        else if (tone == "ding") { f = u < 0.35f ? base * 2.5f : base * 3.75f; env = std::exp(-3.f * std::fmod(u, 0.35f) * 3); }
        else if (tone == "fanfare") {
            static const float steps[4] = {1.f, 1.26f, 1.5f, 2.f};
            // Four equal steps up a major chord. With base 300, a point at 0.6 of the length falls
            // in step 2 and sounds at 300 * 1.5 * 1.5 = 675 Hz.
            f = base * 1.5f * steps[std::min(3, int(u * 4))];
            env = 0.8f * std::min(1.f, std::fmod(u * 4, 1.f) * 20) * (1.1f - u);
        } else if (tone == "sparkle") {
            static const float scale[5] = {1.f, 1.125f, 1.25f, 1.5f, 1.667f};
            // Sixteen notes a second, going round the five-note scale from a place set by the
            // seed.
            f = base * 3 * scale[(i / (kRate / 16) + seed) % 5];
        }
        // The phase is summed sample by sample, so the wave stays continuous while the pitch
        // changes; computing it as f * t would jump.
        phase += f / kRate;
        if (tone == "whoosh" || tone == "click") {
            v = noise.next() * (tone == "click" ? std::exp(-30.f * u) : std::sin(float(M_PI) * u) * 0.6f);
            // These noises carry their fade in v, so the default decay is switched off.
            env = 1;
        } else if (tone == "engine" || tone == "sizzle") {
            v = (tone == "engine" ? 0.5f * std::sin(float(2 * M_PI * 70 * t)) + 0.3f * tri(float(phase * 0.5)) : 0)
                + noise.next() * (tone == "sizzle" ? 0.35f : 0.1f);
            // Steady sounds fade in and out over a fortieth of their length at each end.
            env = std::min(1.f, std::min(u, 1 - u) * 40);
        } else if (tone == "buzz") {
            v = std::sin(float(2 * M_PI * phase)) > 0 ? 0.4f : -0.4f;
        } else {
            v = 0.7f * std::sin(float(2 * M_PI * phase)) + 0.2f * std::sin(float(4 * M_PI * phase));
            if (tone == "drum") v += noise.next() * 0.3f * std::exp(-20.f * u);
        }
        // The loudest mix, the drum's 0.7 + 0.2 + 0.3, comes to 0.96 after this factor, so effects
        // stay within -1 to 1.
        s[i] = v * env * 0.8f;
    }
    return s;
}

// A gentle looping tune: a pentatonic melody over a four-chord bass, whole bars so it loops cleanly.
std::vector<float> music(float seconds, float tempo, uint64_t seed) {
    float beat = 60.f / tempo;
    // Rounds to whole bars of four beats, two bars at least. At 12 seconds and tempo 100 a beat
    // lasts 0.6 seconds, which gives 5 bars or 20 beats.
    int beats = std::max(8, int(std::lround(seconds / beat / 4)) * 4);
    size_t n = size_t(beats * beat * kRate);
    std::vector<float> s(n, 0.f);
    static const float chords[4] = {261.63f, 220.0f, 174.61f, 196.0f};
    static const float scale[5] = {1.f, 1.125f, 1.25f, 1.5f, 1.667f};
    Noise pick(seed);
    std::vector<float> melody;
    // Two notes per beat. next() * 1000 + 1000 lies between 0 and 2000, so the cast to unsigned
    // never sees a negative number. The last note of each bar is an octave lower, which closes the
    // phrase.
    for (int b = 0; b < beats * 2; ++b) melody.push_back(scale[uint32_t(pick.next() * 1000 + 1000) % 5] * (b % 8 == 7 ? 1.f : 2.f));
    for (size_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        int b = int(t / beat);
        float inBeat = std::fmod(t, beat) / beat;
        // The chord changes with each bar, while the melody keeps to the first chord's root; the
        // shared five-note scale lets them sound together.
        float root = chords[(b / 4) % 4];
        float bass = 0.35f * std::sin(float(2 * M_PI * root / 2 * t)) * (1.f - 0.5f * inBeat);
        int half = int(t / (beat / 2));
        float inHalf = std::fmod(t, beat / 2) / (beat / 2);
        float note = chords[0] * melody[size_t(half) % melody.size()];
        float lead = 0.25f * tri(note * t) * std::exp(-3.f * inHalf);
        float pad = 0.08f * (std::sin(float(2 * M_PI * root * 1.5f * t)) + std::sin(float(2 * M_PI * root * 2 * t)));
        s[i] = bass + lead + pad;
    }
    // Soften the loop point.
    size_t edge = std::min<size_t>(n / 4, kRate / 50);
    for (size_t i = 0; i < edge; ++i) {
        s[i] *= float(i) / edge;
        s[n - 1 - i] *= float(i) / edge;
    }
    return s;
}

// Writes 16-bit mono PCM behind the usual 44-byte header, with numbers in little-endian order. The
// size at byte 4 leaves out the first 8 bytes of the file, hence 36 plus the data.
bool writeWav(const std::string& path, const std::vector<float>& s) {
    std::vector<uint8_t> b(44 + s.size() * 2);
    auto put32 = [&](size_t at, uint32_t v) { for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k)); };
    auto put16 = [&](size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); };
    std::memcpy(&b[0], "RIFF", 4);
    put32(4, uint32_t(36 + s.size() * 2));
    std::memcpy(&b[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, kRate);
    put32(28, kRate * 2);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&b[36], "data", 4);
    put32(40, uint32_t(s.size() * 2));
    for (size_t i = 0; i < s.size(); ++i) {
        // Clamping comes before the cast, as a larger value would wrap to the opposite sign. Full
        // level is 30000, a little under the 16-bit limit.
        float v = std::max(-1.f, std::min(1.f, s[i]));
        put16(44 + i * 2, uint16_t(int16_t(std::lround(v * 30000))));
    }
    return content::writeFileBytes(path, b);
}

std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Runs a program with its arguments (no shell, so text from manifests cannot change the command).
bool runProgram(const std::vector<std::string>& args) {
    // The pointers refer to the strings in args, which outlive the call. The list must end with a
    // null pointer.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and error text are discarded; only its exit status counts.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return false;
    // A program ended by a signal counts as failed, just like a non-zero exit status.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}


// Makes the sound into `target` (a cache file); the temporary names keep parallel jobs apart.
bool produce(const content::Entry& e, const std::string& target, uint64_t key, const std::string& tone) {
    bool mp3 = target.size() > 4 && target.compare(target.size() - 4, 4, ".mp3") == 0;
    // Several generator runs may share one cache: the process id keeps their temporary files apart.
    std::string unique = target + "." + hex(content::hashOf(e.path)) + "." + std::to_string(getpid());
    // The path hash in the name separates two entries of one run that share a target, as two
    // speech entries with the same text can.
    std::string wav = unique + ".wav";
    bool ok;
    if (e.kind == "speech") {
        std::string voice = e.text("voice", "en-us");
        // The "--" ends the options, so a text that starts with a dash is spoken and not read as
        // an option.
        ok = runProgram({"espeak-ng", "-v", voice, "-s", std::to_string(int(e.number("speed", 145))), "-p",
                         std::to_string(int(e.number("pitch", 65))), "-w", wav, "--", e.text("text", "hello")});
    } else if (e.kind == "music") {
        ok = writeWav(wav, music(float(e.number("seconds", 12)), float(e.number("tempo", 100)), key));
    } else {
        ok = writeWav(wav, effect(tone, float(e.number("seconds", 0.35)), key));
    }
    if (ok && mp3) {
        std::string bitrate = e.kind == "music" ? "96" : "64";
        ok = runProgram({"lame", "--quiet", "-m", "m", "-b", bitrate, "--noreplaygain", wav, unique + ".mp3"});
        // The finished file is renamed into place, so no other run finds a half-written sound
        // under the cache name.
        ok = ok && !std::rename((unique + ".mp3").c_str(), target.c_str());
    } else if (ok) {
        ok = !std::rename(wav.c_str(), target.c_str());
    }
    std::error_code ec;
    fs::remove(wav, ec);
    fs::remove(unique + ".mp3", ec);
    // Another run that made the same sound at the same time is as good as our own.
    return ok || fs::exists(target, ec);
}

// Tones for entries that name none, chosen by the hash of the path. Adding or reordering items
// gives such entries other tones.
const char* kTones[] = {"chirp_up", "chirp_down", "pop", "ding", "bubble", "sparkle", "fanfare", "drum"};

}  // namespace

void makeSound(Generator& gen, const content::Entry& e) {
    std::string ext = fs::path(e.path).extension().string();
    std::string tone = e.text("tone", kTones[content::hashOf(e.path) % (sizeof kTones / sizeof kTones[0])]);
    // The defaults here differ from those in produce, so a changed default there does not change
    // the key and needs a new kSoundVersion. The path is included except for speech: the key is
    // also the seed, so effects and music vary by path, while equal speech shares one cached file.
    std::string recipe = std::string(kSoundVersion) + "|" + e.kind + "|" + ext + "|" + tone + "|" + e.text("text") + "|" +
                         e.text("voice") + "|" + std::to_string(e.number("seconds", 0)) + "|" +
                         std::to_string(e.number("tempo", 0)) + "|" + std::to_string(e.number("speed", 0)) + "|" +
                         std::to_string(e.number("pitch", 0)) + "|" + (e.kind == "speech" ? "" : e.path);
    uint64_t key = content::hashOf(recipe);
    std::string out = gen.outputPath(e.path);
    std::string cached = gen.cacheDir() + "/" + hex(key) + ext;
    // The job may run after this function returns, so it holds copies of everything but gen, which
    // must outlive the queue.
    gen.queue([&gen, e, out, cached, key, tone] {
        std::error_code ec;
        content::Entry entry = e;
        if (!fs::exists(cached) && !produce(entry, cached, key, tone)) {
            gen.fail(e.path + ": the sound could not be made (are espeak-ng and lame installed?)");
            return;
        }
        fs::copy_file(cached, out, fs::copy_options::overwrite_existing, ec);
        if (ec) gen.fail(e.path + ": " + ec.message());
    });
}

}  // namespace contentgen
