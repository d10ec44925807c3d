// Making and installing the desktop run's services; see services.h.
#include "desktop/services.h"

#include <filesystem>

#include "desktop/paced_audio.h"
#include "desktop/server/server_paths.h"
#include "desktop/server/startup_server.h"
#include "engine/app.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/curl/curl_http_client.h"
#include "engine/mixer/mixer_audio.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"
#include "engine/store/settings_store.h"
#include "host/desktop_host.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {

// playroom-face writes a face set and a name in well under a second.
constexpr double kWaitForFaceToolSeconds = 3;

}  // namespace

// Defined here, not in the header, because the header only forward-declares the service classes
// and the unique_ptr members need the complete types to destroy them.
Services::Services() = default;

// After a start() that failed part-way, started_ is still false and stop() returns at once. The
// members' own destructors then clean up in reverse order of declaration, so graphics_ outlives
// audio_, and writableLock_ goes last.
Services::~Services() {
    stop();
}

// Each step builds on earlier ones: the file system comes from graphics_, audio resolves names
// through it, and the host needs serverUrl_. The stage is touched only after the last step that
// can return false, so a false return leaves nothing installed in it.
bool Services::start(const Options& options, bool window, const std::string& windowTitle, std::string& error) {
    window_ = window;
    stage::Graphics::Options drawing;
    drawing.width = options.width;
    drawing.height = options.height;
    drawing.window = window;
    drawing.title = windowTitle;
    graphics_ = stage::Graphics::create(drawing);
    if (!graphics_) {
        error = window ? "cannot open a window here (try --headless)" : "cannot make the off-screen drawing target";
        return false;
    }
    // Without a window, window() is null and the fullscreen option has no effect.
    if (options.fullscreen && graphics_->window()) graphics_->window()->setFullscreen(true);
    stage::FileSystem& files = graphics_->assets().files();
    if (options.art.empty()) files.setSearchPaths({options.assets});
    else files.setSearchPaths({options.art, options.assets});
    // This error code only keeps create_directories from throwing on a file system error; whether
    // the folder is usable is decided by createDirectory below.
    std::error_code ignored;
    fs::create_directories(options.writable, ignored);
    if (!files.createDirectory(options.writable)) {
        error = "cannot use the writable folder " + options.writable;
        return false;
    }
    files.setWritablePath(options.writable);
    // playroom-face holds the lock alone for the moment it writes; a start then waits for it.
    std::string lockError;
    // Waits up to 3 seconds for a shared hold. Missing it does not fail the start: the run goes on
    // without the lock and logs why, with an empty lockError taken to mean that the other program
    // still holds it.
    if (writableLock_.takeWithin(options.writable, WritableLock::Mode::Shared, kWaitForFaceToolSeconds, lockError) !=
        WritableLock::Outcome::Taken) {
        stage::logLine("writable folder: not locked (%s); playroom-face could write into it while the app runs",
                       lockError.empty() ? "playroom-face is writing into it" : lockError.c_str());
    }

    startAudio(window, !options.record.empty());
    // The resolver keeps a reference to the file system inside graphics_, so audio_ must be gone
    // before graphics_ is.
    audio_->setPathResolver([&files](const std::string& name) { return files.fullPathForFilename(name); });
    settings_ = std::make_unique<stage::SettingsStore>((fs::path(options.writable) / "settings.json").string());
    http_ = std::make_unique<stage::CurlHttpClient>();
    if (!startServer(options, error)) return false;

    host::DesktopHostOptions hostOptions;
    hostOptions.packageId = PLAYROOM_PACKAGE_ID;
    hostOptions.versionCode = PLAYROOM_VERSION_CODE;
    hostOptions.networkConnected = !options.offline;
    hostOptions.wifiConnected = !options.offline;
    hostOptions.windowShown = window;
    hostOptions.assetsRoot = options.assets;
    hostOptions.opener = options.linkOpener;
    hostOptions.waitsForReturn = options.record.empty();
    host::DesktopHostHooks hooks;
    // The host's trips pass byPlayer as false, so the trip observer does not hear them.
    hooks.enterBackground = [this] { travel(true, false); };
    hooks.enterForeground = [this] { travel(false, false); };
    hooks.exit = [this](int status) {
        // The first status wins: exit(2) followed by exit(0) still reports 2.
        if (!exitStatus_) exitStatus_ = status;
    };
    host_ = std::make_unique<host::DesktopHost>(std::move(hostOptions), std::move(hooks));
    if (!serverUrl_.empty()) host_->setBuildSettings(host::BuildSettings::forServer(serverUrl_));

    installIntoStage(options);
    started_ = true;
    return true;
}

// Leaves audio_ set on every path, which start() relies on when it uses it straight afterwards.
void Services::startAudio(bool window, bool recording) {
    if (window) {
        auto mixer = std::make_unique<stage::MixerAudio>();
        if (mixer->openDevice()) {
            // Recorded play ends its sounds on the virtual clock, as its headless replay will.
            if (recording) audio_ = std::make_unique<PacedAudio>(std::move(mixer));
            else audio_ = std::move(mixer);
            return;
        }
        // A server, a container, a desk without speakers: the app plays on, silently, rather than
        // failing every sound.
        stage::logLine("audio: no sound device here; playing silently");
    }
    audio_ = std::make_unique<stage::VirtualAudio>();
}

// Settles serverUrl_ by precedence: offline beats a given server, and a given server beats the
// embedded one. With both offline and a server URL set, the URL stays empty and the host gets no
// server build settings.
bool Services::startServer(const Options& options, std::string& error) {
    if (options.offline) return true;
    if (!options.server.empty()) {
        serverUrl_ = options.server;
        return true;
    }
    ServerOptions serverOptions;
    serverOptions.dataRoot = defaultServerDataRoot();
    serverOptions.picturesRoot = picturesFolderIn(options.assets);
    serverOptions.scenario = options.scenario;
    if (serverOptions.dataRoot.empty()) {
        error = "cannot find the start-up server's scenarios (pass --server URL or --offline)";
        return false;
    }
    server_ = std::make_unique<StartupServer>();
    if (!server_->start(serverOptions, error)) {
        error = "start-up server: " + error;
        return false;
    }
    // Read only after start() has succeeded, so the URL belongs to a running server.
    serverUrl_ = server_->baseUrl();
    stage::logLine("server: scenario %s on %s", options.scenario.c_str(), serverUrl_.c_str());
    return true;
}

void Services::installIntoStage(const Options& options) {
    stage::Stage& stage = stage::Stage::get();
    stage.setAssets(&graphics_->assets());
    stage.setRenderer(&graphics_->renderer());
    stage.setAudio(audio_.get());
    stage.setHttp(http_.get());
    stage.setSettings(settings_.get());
    // The writer captures this raw pointer, so stop() clears the writer before it destroys
    // graphics_.
    stage::Graphics* graphics = graphics_.get();
    stage.setPictureWriter([graphics](const stage::PixelBuffer& pixels, const std::string& path) {
        return graphics->savePixels(pixels, path);
    });
    // Scripts and headless runs step the virtual clock so they repeat; a window plays in real time.
    bool realTime = window_ && options.script.empty() && options.record.empty();
    // For example, a window with neither script nor recording gets Real; the same window with a
    // recording, or any headless run, gets Virtual.
    stage.setClock(realTime ? stage::Clock::Mode::Real : stage::Clock::Mode::Virtual);
    stage.clock().setSpeed(options.speed);
    stage.setFrameSize({float(options.width), float(options.height)});
    stage.setDrawEveryFrame(window_);
    if (options.seed) stage::randomSeed(*options.seed);
}

void Services::enterBackground() { travel(true, true); }

void Services::enterForeground() { travel(false, true); }

// Both the player's trips and the host's end up here, and background_ lets through only real
// changes. If the host opens a link and the window then loses focus, the second call returns
// early, so the app is told once and the observer not at all.
void Services::travel(bool background, bool byPlayer) {
    if (background_ == background) return;
    // Set before the observer and the app are called, so a repeat request made from inside either
    // one returns at once.
    background_ = background;
    if (byPlayer && tripObserver_) tripObserver_(background);
    if (!background) stage::Stage::get().clock().resetReference();
    // The state is recorded even with no application set; one set later is not told of trips
    // already made.
    if (!app_) return;
    if (background) app_->enterBackground();
    else app_->enterForeground();
}

// Runs once per successful start. The stage ends while its services are still installed, then the
// services shut down, then the stage's raw pointers are cleared, and only then are the objects
// destroyed.
void Services::stop() {
    if (!started_) return;
    started_ = false;
    stage::Stage& stage = stage::Stage::get();
    stage.end();
    stage.reset();
    if (http_) http_->shutdown();
    if (audio_) audio_->shutdown();
    // Must come before settings_ is reset and before the folder lock is released, so the last
    // write happens under the lock.
    if (settings_) settings_->flush();
    stage.setHttp(nullptr);
    stage.setAudio(nullptr);
    stage.setSettings(nullptr);
    stage.setRenderer(nullptr);
    stage.setAssets(nullptr);
    stage.setPictureWriter({});
    // The HTTP client closes its kept-alive connections only when it goes; gone first, the server
    // stops at once instead of waiting out each connection's keep-alive time.
    http_.reset();
    if (server_) server_->stop();
    host_.reset();
    audio_.reset();
    settings_.reset();
    server_.reset();
    // Goes after audio_, whose path resolver refers to the file system graphics_ owns.
    graphics_.reset();
    // Only now, with the last save done, may playroom-face write.
    writableLock_.release();
}

}  // namespace desktop
