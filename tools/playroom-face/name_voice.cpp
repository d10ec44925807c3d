// The name job; see name_voice.h. espeak-ng is started directly, never through a shell, with the
// name as one argument after "--", so no name can become an option or a command.
#include "tools/playroom-face/name_voice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Classes/shell/ChildName.h"
#include "engine/store/settings_store.h"
#include "tools/playroom-face/file_batch.h"
#include "tools/playroom-face/job.h"

// Turns a typed name into a spoken WAV file and a stored setting. tidyName trims and checks the
// text, using decodeUtf8 to count characters rather than bytes, and the same code points then
// decide between the Korean and the English voice. speak runs espeak-ng into a temporary file held
// by a FileBatch. Only after the speech succeeds is the setting flushed, and the batch is
// committed last. The child process inherits this environment.
extern char** environ;

namespace face_tool {

namespace fs = std::filesystem;

namespace {

// A WAV file is at least its 44-byte header; espeak-ng leaves less when it could not speak.
constexpr uintmax_t kWavHeaderBytes = 44;

// Code points of `text`, or false when it is not valid UTF-8.
bool decodeUtf8(const std::string& text, std::vector<char32_t>& points) {
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = text[i];
        // The lead byte's high bits give the number of bytes that follow: 110 means one, 1110 two
        // and 11110 three. A stray continuation byte or any other pattern gives -1.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Also refuses a sequence cut off by the end of the text, so the loop below can read
        // text[i + k] without another bounds check.
        if (extra < 0 || i + extra >= text.size()) return false;
        // Keeps the lead byte's payload bits, and each following byte adds six more. For ED 95 9C
        // the value goes 0xD, 0x355, 0xD55C, a Hangul syllable.
        char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            unsigned char next = text[i + k];
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses values written with more bytes than they need, such as C0 80 for 0, as well as
        // surrogates and anything past the end of Unicode.
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        points.push_back(point);
        i += extra + 1;
    }
    return true;
}

bool isHangul(char32_t point) { return (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0x1100 && point <= 0x11FF); }

// Runs espeak-ng to speak `name` into `wav`; false with espeak-ng's own complaint in `error`.
bool speak(const std::string& name, bool korean, const std::string& wav, std::string& error) {
    // The same voice settings as the stories' placeholder narration, so the name fits in.
    std::vector<std::string> args = {"espeak-ng", "-v", korean ? "ko" : "en-us", "-s", "145", "-p", "65",
                                     "-b", "1", "-w", wav, "--", name};
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so `args` must stay unchanged until the
    // process has been started.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int complaint[2];
    // Close-on-exec keeps both pipe ends out of espeak-ng; only the copy made on descriptor 2
    // below survives there. Otherwise the child would hold extra ends of its own pipe.
    if (::pipe2(complaint, O_CLOEXEC) != 0) {
        error = std::string("cannot start espeak-ng: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, complaint[1], 2);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(complaint[1]);
    std::string said;
    char buffer[512];
    // Drained before waitpid: a child blocked on a full pipe would never exit. The loop ends when
    // the last write end closes, which is why the parent has closed its own. If nothing was
    // started, it ends at once.
    for (ssize_t got; (got = ::read(complaint[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        said.append(buffer, size_t(got));
    }
    ::close(complaint[0]);
    if (spawned != 0) {
        error = "espeak-ng is not installed (apt-get install espeak-ng)";
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    std::error_code code;
    // A clean exit alone is not enough. The staged file starts out empty, so a run that wrote
    // nothing leaves 0 bytes, and a bare header of 44 bytes fails as well.
    bool spoke = WIFEXITED(status) && WEXITSTATUS(status) == 0 && fs::file_size(wav, code) > kWavHeaderBytes;
    if (!spoke) {
        while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
        error = "espeak-ng could not speak the name" + (said.empty() ? std::string() : ": " + said);
    }
    return spoke;
}

}  // namespace

// `name` is filled even when the result is false, so it may be used only after true.
bool tidyName(const std::string& typed, std::string& name, std::string& error) {
    size_t first = typed.find_first_not_of(" \t\r\n");
    size_t last = typed.find_last_not_of(" \t\r\n");
    // For two blanks, "Mia" and a newline, first is 2 and last is 4, which keeps three characters.
    // Text of blanks alone finds no first character and becomes empty.
    name = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
    std::vector<char32_t> points;
    if (name.empty()) {
        error = "the name is empty";
    } else if (!decodeUtf8(name, points)) {
        error = "the name is not UTF-8 text";
    } else if (int(points.size()) > kLongestName) {
        error = "the name is longer than " + std::to_string(kLongestName) + " characters";
    } else {
        for (char32_t point : points) {
            // Blanks at the ends are gone by now, so a tab or line break found here sits inside
            // the name and is refused.
            if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
                error = "the name holds a control character";
                return false;
            }
        }
        return true;
    }
    return false;
}

int writeNameVoice(const NameJob& job, std::ostream& out, std::ostream& err) {
    std::string name, error;
    if (!tidyName(job.name, name, error)) {
        err << "playroom-face: " << error << "; the name was not changed\n";
        return kExitBadInput;
    }
    if (!prepareWritableFolder(job.writable, error)) {
        err << "playroom-face: " << error << "\n";
        return kExitCannotWrite;
    }
    std::vector<char32_t> points;
    // The result can be ignored because tidyName has already decoded this same text successfully.
    decodeUtf8(name, points);
    // One Hangul character is enough for the Korean voice, even in a name otherwise written in
    // Latin letters.
    bool korean = std::any_of(points.begin(), points.end(), isHangul);
    FileBatch batch(job.writable);
    std::string wav = batch.stage("name0_0.wav", error);
    // An empty path means staging failed and `error` is already set, so espeak-ng is not started.
    if (wav.empty() || !speak(name, korean, wav, error)) {
        err << "playroom-face: " << error << "; the name was not changed\n";
        return kExitCannotWrite;
    }
    // The setting first: if it cannot be stored, the old voice still matches the old name.
    stage::SettingsStore settings((fs::path(job.writable) / "settings.json").string());
    settings.setString(ChildName::kSettingsKey, name);
    if (!settings.flush()) {
        err << "playroom-face: cannot store the name in " << settings.path() << "; the name was not changed\n";
        return kExitCannotWrite;
    }
    if (!batch.commit(error)) {
        err << "playroom-face: " << error << "\n";
        return kExitCannotWrite;
    }
    out << "wrote " << batch.targets().front() << " (the name spoken, " << (korean ? "Korean" : "English")
        << " voice)\n";
    out << "stored the name \"" << name << "\" in " << settings.path() << " (shown in the stories' captions)\n";
    return kExitOk;
}

}  // namespace face_tool
