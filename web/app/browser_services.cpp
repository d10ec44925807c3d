// Making and installing the web build's services; see browser_services.h.
#include "web/app/browser_services.h"

#include "engine/app.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/fetch/fetch_http_client.h"
#include "engine/mixer/mixer_audio.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/runtime/stage.h"
#include "engine/sdl/graphics.h"
#include "engine/store/settings_store.h"
#include "host/browser/browser_host.h"
#include "web/app/content.h"

namespace web {

// Builds the drawing, audio, settings, HTTP and host objects in one pass of start, owns them here
// and lends the stage plain pointers to them, so this object has to outlive the stage's use of
// them. Graphics are made first, because the file system and the fonts are reached through them.
// The host's hooks and the public enterBackground and enterForeground all end in travel, which
// keeps the one background flag and tells the application given to setApplication about changes. A
// start that fails leaves in place what it had already made.
BrowserServices::BrowserServices() = default;

BrowserServices::~BrowserServices() = default;

bool BrowserServices::start(const BrowserOptions& options, std::string& error) {
    stage::Graphics::Options drawing;
    drawing.width = options.width;
    drawing.height = options.height;
    drawing.window = true;
    drawing.title = "Playroom";
    graphics_ = stage::Graphics::create(drawing);
    if (!graphics_) {
        error = "cannot draw into the page's canvas";
        return false;
    }
    stage::FileSystem& files = graphics_->assets().files();
    files.setSearchPaths({content::kRoot});
    // The desktop's fallback fonts are the system's; the page has the content's copies of them.
    graphics_->assets().fonts().setFallbackFonts(content::fallbackFonts());
    if (!files.createDirectory(kStorageFolder)) {
        error = std::string("cannot use the storage folder ") + kStorageFolder;
        return false;
    }
    files.setWritablePath(kStorageFolder);
    startAudio(options.stepped);
    // The resolver holds a reference into graphics_. That member is declared before audio_, so it
    // is destroyed after it and the reference lasts as long as the audio does.
    audio_->setPathResolver([&files](const std::string& name) { return files.fullPathForFilename(name); });
    settings_ = std::make_unique<stage::SettingsStore>(std::string(kStorageFolder) + "/settings.json");
    http_ = std::make_unique<stage::FetchHttpClient>();

    host::BrowserHostOptions hostOptions;
    hostOptions.packageId = PLAYROOM_PACKAGE_ID;
    hostOptions.versionCode = PLAYROOM_VERSION_CODE;
    hostOptions.isContentFile = [](const std::string& name) { return content::has(name); };
    host::DesktopHostHooks hooks;
    hooks.enterBackground = [this] { travel(true); };
    hooks.enterForeground = [this] { travel(false); };
    // The first status wins: after an exit with 0, a later exit with 3 still leaves exitRequest at
    // 0. Nothing stops here; the main program's frame callback looks at exitRequest after each
    // frame and cancels the main loop.
    hooks.exit = [this](int status) {
        if (!exitStatus_) exitStatus_ = status;
    };
    host_ = std::make_unique<host::BrowserHost>(std::move(hostOptions), std::move(hooks));
    host_->setBuildSettings(host::BuildSettings::forServer(options.serverUrl));

    stage::Stage& stage = stage::Stage::get();
    stage.setAssets(&graphics_->assets());
    stage.setRenderer(&graphics_->renderer());
    stage.setAudio(audio_.get());
    stage.setHttp(http_.get());
    stage.setSettings(settings_.get());
    stage.setClock(options.stepped ? stage::Clock::Mode::Virtual : stage::Clock::Mode::Real);
    stage.setFrameSize({float(options.width), float(options.height)});
    stage.setDrawEveryFrame(true);
    // The optional is tested, not its value, so a seed of 0 counts as given.
    if (options.seed) stage::randomSeed(*options.seed);
    return true;
}

// Sets audio_ on every path, because start uses it straight afterwards. A mixer that could not
// open its device is dropped and the virtual one takes its place.
void BrowserServices::startAudio(bool stepped) {
    if (!stepped) {
        auto mixer = std::make_unique<stage::MixerAudio>();
        if (mixer->openDevice()) {
            audio_ = std::move(mixer);
            return;
        }
        stage::logLine("audio: the browser gave no sound device; playing silently");
    }
    // Stepped frames end their sounds on the virtual clock, as the desktop's headless runs do.
    audio_ = std::make_unique<stage::VirtualAudio>();
}

void BrowserServices::travel(bool background) {
    // Page visibility and the host's hooks can report the same trip, so a repeat ends here. The
    // flag changes before the app is called, which also makes a nested call for the same direction
    // harmless.
    if (background_ == background) return;
    background_ = background;
    // Done before the app hears of its return, and also when no app has been set yet.
    if (!background) stage::Stage::get().clock().resetReference();
    if (!app_) return;
    if (background) app_->enterBackground();
    else app_->enterForeground();
}

}  // namespace web
