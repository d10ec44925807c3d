#include "tests/app/app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/AppDelegate.h"
#include "Classes/HostBridge.h"
#include "Classes/MainScene.h"
#include "Classes/ServerConfig.h"
#include "Classes/Util.h"
#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/curl/curl_http_client.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"
#include "engine/store/settings_store.h"
#include "desktop/server/startup_server.h"

namespace app_testing {

std::string assetsDir() {
    if (const char* dir = std::getenv("PLAYROOM_ASSETS")) return dir;
    return PLAYROOM_TEST_ASSETS_DIR;
}

AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "playroom-app-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tempDir_ = pattern;
    stage::setLogToStderr(std::getenv("PLAYROOM_TEST_LOG") != nullptr);
    stage::setLogObserver([this](const std::string& line) { log_.push_back(line); });
    installServices();
}

void AppFixture::TearDown() {
    removeServices();
    stage::setLogObserver({});
    stage::setLogToStderr(true);
    std::error_code error;
    std::filesystem::remove_all(tempDir_, error);
}

void AppFixture::installServices() {
    stage::Stage& stage = stage::Stage::get();
    stage.reset();
    stage.setClock(stage::Clock::Mode::Virtual);

    stage::Graphics::Options options;
    options.window = false;
    graphics_ = stage::Graphics::create(options);
    ASSERT_TRUE(graphics_) << "no software render target";
    stage::Assets& assets = graphics_->assets();
    assets.files().setSearchPaths({assetsDir()});
    assets.files().setWritablePath(writableDir());
    stage.setAssets(&assets);
    stage.setRenderer(&graphics_->renderer());
    stage::Graphics* graphics = graphics_.get();
    stage.setPictureWriter([graphics](const stage::PixelBuffer& pixels, const std::string& path) {
        return graphics->savePixels(pixels, path);
    });

    audio_ = std::make_unique<stage::VirtualAudio>();
    stage::FileUtils* files = &assets.files();
    audio_->setPathResolver([files](const std::string& name) {
        std::string path = files->fullPathForFilename(name);
        return path.empty() ? name : path;
    });
    stage.setAudio(audio_.get());

    http_ = std::make_unique<stage::CurlHttpClient>();
    stage.setHttp(http_.get());

    settings_ = std::make_unique<stage::SettingsStore>(settingsPath());
    stage.setSettings(settings_.get());

    server_ = std::make_unique<desktop::StartupServer>();
    server_->setLogger([this](const std::string& line) { log_.push_back(line); });
    HostBridge::setHost(&host_);
}

void AppFixture::removeServices() {
    stage::Stage& stage = stage::Stage::get();
    stage.reset();
    stage::ReleasePool::shared().drain();
    driver_.reset();
    app_.reset();
    HostBridge::setHost(nullptr);
    Util::resetForTesting();
    if (http_) http_->shutdown();
    stage.setHttp(nullptr);
    stage.setAudio(nullptr);
    stage.setSettings(nullptr);
    stage.setRenderer(nullptr);
    stage.setAssets(nullptr);
    stage.setPictureWriter({});
    if (settings_) settings_->flush();
    settings_.reset();
    http_.reset();
    audio_.reset();
    graphics_.reset();
    if (server_) server_->stop();
    server_.reset();
}

void AppFixture::launch() {
    if (consentGiven && !settings_->hasKey("isCheckPrivacy")) {
        settings_->setBool("isCheckPrivacy", true);
        settings_->flush();
    }
    desktop::ServerOptions options;
    options.dataRoot = std::string(PLAYROOM_TEST_SOURCE_DIR) + "/desktop/server";
    options.picturesRoot = assetsDir() + "/server/pictures";
    options.scenario = serverScenario;
    options.port = 0;
    std::string error;
    ASSERT_TRUE(server_->start(options, error)) << "embedded start-up server: " << error;
    serverUrl_ = server_->baseUrl();
    host_.setBuildSettings(host::BuildSettings::forServer(serverUrl_));
    ServerConfig::setBaseUrl("");
    app_ = std::make_unique<AppDelegate>(&host_);
    driver_ = std::make_unique<stage::TestDriver>(app_.get());
    ASSERT_TRUE(app_->launch());
}

void AppFixture::launchPastLogo() {
    launch();
    // The logo hands over 2.5 s after the start; one more frame applies the scene change.
    stepSeconds(2.5f);
    stepFrames(2);
}

MainScene* AppFixture::launchToMenu() {
    consentGiven = true;
    launchPastLogo();
    return layer<MainScene>();
}

void AppFixture::restart() {
    stage::Stage& stage = stage::Stage::get();
    stage.reset();
    stage::ReleasePool::shared().drain();
    driver_.reset();
    app_.reset();
    Util::resetForTesting();
    settings_->flush();
    settings_ = std::make_unique<stage::SettingsStore>(settingsPath());
    stage.setSettings(settings_.get());
    audio_->shutdown();
    audio_->clearHeardLog();
    host_.clearCalls();
    server_->stop();
    launch();
}

void AppFixture::stepSeconds(float seconds) { driver_->stepSeconds(seconds); }

void AppFixture::stepFrames(int frames) { driver_->stepFrames(frames); }

bool AppFixture::tapTag(int tag) {
    for (stage::Node* node : driver_->findAllByTag(tag)) {
        if (stage::TestDriver::isVisibleOnScreen(node)) return driver_->tapNode(node);
    }
    return false;
}

bool AppFixture::tapText(const std::string& text) {
    stage::Node* node = driver_->findByText(text);
    return node && driver_->tapNode(node);
}

stage::Node* AppFixture::appLayer() const {
    stage::Scene* shown = driver_ ? driver_->scene() : nullptr;
    if (!shown || shown->getChildren().empty()) return nullptr;
    return shown->getChildren().front();
}

std::string AppFixture::screenshot(const std::string& name) {
    const char* folder = std::getenv("PLAYROOM_TEST_SCREENSHOTS");
    std::string path = (folder ? std::string(folder) + "/" : writableDir()) + name + ".png";
    EXPECT_TRUE(driver_->screenshot(path)) << path;
    return path;
}

const std::vector<stage::HeardSound>& AppFixture::heard() const { return audio_->heardLog(); }

int AppFixture::heardCount(const std::string& file) const {
    int count = 0;
    for (const stage::HeardSound& sound : heard()) count += sound.file == file ? 1 : 0;
    return count;
}

const stage::HeardSound* AppFixture::lastHeard(const std::string& file) const {
    const stage::HeardSound* last = nullptr;
    for (const stage::HeardSound& sound : heard()) {
        if (sound.file == file) last = &sound;
    }
    return last;
}

std::unique_ptr<stage::SettingsStore> AppFixture::savedSettings() const {
    return std::make_unique<stage::SettingsStore>(settingsPath());
}

bool AppFixture::logged(const std::string& fragment) const {
    for (const std::string& line : log_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace app_testing
