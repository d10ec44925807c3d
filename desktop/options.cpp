// Command-line options of the desktop programs; see options.h.
#include "desktop/options.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>

#include <CLI/CLI.hpp>

#include "desktop/server/server_paths.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// Empty passes because it means --scene was not given. The whole text must match, so "game:12345"
// is refused.
bool isSceneChoice(const std::string& scene) {
    // Numbers of at most four digits: any real game, story or page, and never past what an int holds.
    static const std::regex pattern(R"(menu|game:\d{1,4}|story:\d{1,4}:\d{1,4})");
    return scene.empty() || std::regex_match(scene, pattern);
}

// At most five digits keep stoi within an int. "1024x614" gives 1024 and 614; "15x600" fits the
// pattern but fails the lower limit of 16. Both numbers are already written when the limits fail,
// so on false the caller must not use them.
bool parseSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern(R"((\d{2,5})x(\d{2,5}))");
    std::smatch match;
    if (!std::regex_match(text, match, pattern)) return false;
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

}  // namespace

// A display chosen on the command line wins; `displayAvailable` counts only for Auto.
bool Options::wantsWindow(bool displayAvailable) const {
    if (display == Display::Window) return true;
    if (display == Display::Headless) return false;
    return displayAvailable;
}

// The error overload makes a missing folder an answer instead of an exception. The fallback is
// relative to the current folder; parseOptions makes it absolute and checks that it exists.
std::string defaultAssetsFolder() {
    std::error_code error;
    std::string built = builtAssetsFolder();
    if (!built.empty() && fs::is_directory(built, error)) return built;
    return "assets";
}

std::string projectArtFolder() {
    return PLAYROOM_ART_DIR;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary folder. A variable that is set but empty
// counts as unset, as it would otherwise put the folder at the root, "/playroom". Nothing is
// created here.
std::string defaultWritableFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return std::string(data) + "/playroom";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/playroom";
    return (fs::temp_directory_path() / "playroom").string();
}

// Returns nothing when the program should go on, with `options` filled in, or else the code to
// exit with. `options` may be partly changed when a code comes back. The steps after parsing
// depend on their order, because an empty string means "not given" until its default is filled in.
std::optional<int> parseOptions(int argc, char** argv, const std::string& description, Options& options) {
    std::string program = argc > 0 ? fs::path(argv[0]).filename().string() : "playroom";
    CLI::App cli{description, program};
    bool headless = false, window = false;
    std::string size;
    uint64_t seed = 0;
    cli.add_flag("--headless", headless, "Draw off-screen, on the virtual clock");
    cli.add_flag("--window", window, "Open a window (default when a display is there)");
    cli.add_option("--assets", options.assets, "Content folder (default: the one the build generates)");
    // Both names fill the same field. The check runs while parsing, so afterwards options.art is
    // either empty or an existing folder.
    cli.add_option("--art,--overlay", options.art,
                   "Art folder: its files replace the generated ones by relative path (default: art/ when it exists)")
        ->check(CLI::ExistingDirectory);
    cli.add_flag("--no-art", options.noArt, "Show the generated content alone, without an art folder");
    cli.add_flag("--watch", options.watch, "Reload the running scene when a file in the art folder changes (F5: now)");
    cli.add_option("--writable", options.writable, "Folder for settings, downloads and faces (default: per-user)");
    cli.add_option("--server", options.server, "Start-up server address (default: an embedded one)");
    cli.add_flag("--offline", options.offline, "Run without a network");
    cli.add_flag("--no-gate", options.noGate, "Links leave the app without the grown-ups' gate (for scripts)");
    // The help shows the value the field holds at this call, so the default must already be in
    // `options`.
    cli.add_option("--scenario", options.scenario, "Scenario of the embedded server")->capture_default_str();
    cli.add_option("--script", options.script, "Replay a script of timed steps on the virtual clock")->check(CLI::ExistingFile);
    cli.add_option("--record", options.record, "Record the play (input, trips, a screenshot per scene, the seed) as a script");
    cli.add_flag("--fps", options.showFps, "Show frames per second and draw calls in a corner");
    cli.add_option("--screenshots", options.screenshots, "Folder for screenshots (default: out/tour)");
    cli.add_option("--scene", options.scene, "Start at menu, game:N or story:S:I");
    cli.add_flag("--auto-play", options.autoPlay, "Stories play by themselves for this run");
    cli.add_option("--speed", options.speed, "Time factor, 0.05 to 20");
    // The option is kept so that its presence can be asked for later: 0 is a valid seed and cannot
    // stand for "none given".
    auto* seedOption = cli.add_option("--seed", seed, "Random seed, so runs repeat");
    cli.add_option("--size", size, "Window size in pixels, WxH");
    cli.add_flag("--fullscreen", options.fullscreen, "Fill the screen (F11 switches in the window)");
    cli.get_formatter()->column_width(34);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help also arrives as an exception, with exit code 0. cli.exit prints the help, and
        // kExitOk makes the caller stop without counting it as bad input.
        if (error.get_exit_code() == 0) {
            cli.exit(error);
            return kExitOk;
        }
        std::cerr << program << ": " << error.what() << " (see --help)\n";
        return kExitBadInput;
    }
    // Gives back an optional holding the exit code, so each check below can report and leave in
    // one return.
    auto fail = [&](const std::string& message) {
        std::cerr << program << ": " << message << "\n";
        return std::optional<int>(kExitBadInput);
    };
    if (headless && window) return fail("--headless and --window exclude each other");
    // With neither flag the choice stays Auto, to be settled by wantsWindow once it is known
    // whether there is a display.
    options.display = headless ? Options::Display::Headless : window ? Options::Display::Window : Options::Display::Auto;
    // Without --size, the width and height already in `options` stay.
    if (!size.empty() && !parseSize(size, options.width, options.height)) return fail("--size wants WxH, e.g. 1024x614");
    if (!isSceneChoice(options.scene)) {
        return fail("--scene wants menu, game:N or story:S:I (numbers of up to four digits), not \"" + options.scene + "\"");
    }
    // Written so that NaN fails too.
    if (!(options.speed >= 0.05f && options.speed <= 20.0f)) return fail("--speed wants a number from 0.05 to 20");
    // True only when --seed was on the command line; otherwise options.seed is left as it was.
    if (*seedOption) options.seed = seed;
    if (options.offline && !options.server.empty()) return fail("--offline and --server exclude each other");
    // rfind with position 0 can match only at the start, so this tests the prefix and nothing
    // after it.
    if (!options.server.empty() && options.server.rfind("http://", 0) != 0 && options.server.rfind("https://", 0) != 0) {
        return fail("--server wants an http:// or https:// address");
    }
    while (options.server.size() > 1 && options.server.back() == '/') options.server.pop_back();

    if (options.noArt && !options.art.empty()) return fail("--art and --no-art exclude each other");
    std::error_code error;
    // The project's art goes with the project's generated tree; a tree named by --assets stands alone.
    if (options.assets.empty() && options.art.empty() && !options.noArt && fs::is_directory(projectArtFolder(), error))
        options.art = projectArtFolder();
    // Must follow the choice of art folder above, which reads an empty options.assets as "no
    // --assets given". Filled in earlier, the project's art would never be picked.
    if (options.assets.empty()) options.assets = defaultAssetsFolder();
    // Asset lookups join search paths and names; a relative root would be joined twice.
    options.assets = fs::absolute(options.assets, error).lexically_normal().string();
    // Left alone when empty, since empty goes on meaning that there is no art folder.
    if (!options.art.empty()) options.art = fs::absolute(options.art, error).lexically_normal().string();
    // Checked after the default is in place, so --watch alone works when the project has an art
    // folder, while --watch with --no-art fails here.
    if (options.watch && options.art.empty()) return fail("--watch wants an art folder (--art DIR, or art/ in the project)");
    if (!fs::is_directory(options.assets, error)) {
        return fail("no assets folder at " + options.assets + " (build the `assets` target or pass --assets DIR)");
    }
    // writableIsDefault keeps the difference between a chosen folder and the default, which the
    // path alone no longer shows.
    if (options.writable.empty()) {
        options.writable = defaultWritableFolder();
        options.writableIsDefault = true;
    }
    // Made absolute once: the app joins it with names it already holds as paths into it, so a relative
    // folder would put downloads in W/W/.
    options.writable = fs::absolute(options.writable, error).lexically_normal().string();
    // Each call given `error` sets it anew, so here it speaks only of the absolute path made just
    // above, not of whether the folder exists or can be written.
    if (error) return fail("cannot use the writable folder " + options.writable + ": " + error.message());
    // Unlike the folders above, this one stays relative to the current folder.
    if (options.screenshots.empty()) options.screenshots = "out/tour";
    return std::nullopt;
}

}  // namespace desktop
