// The app fixture: the desktop program's services around a RecordingHost; see app_fixture.h.
#include "tests/app/app_fixture.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/shell/AppDelegate.h"
#include "Classes/gate/GateSwitch.h"
#include "Classes/menu/MenuLook.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/server/ServerClient.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "Classes/story/StoryMusic.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/menu/MainScene.h"
#include "Classes/server/ServerConfig.h"
#include "desktop/options.h"
#include "desktop/server/startup_server.h"
#include "desktop/services.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"

namespace app_testing {

// A set PLAYROOM_ASSETS wins over the folder compiled in, even when it is set to an empty value.
std::string assetsDir() {
    if (const char* dir = std::getenv("PLAYROOM_ASSETS")) return dir;
    return PLAYROOM_TEST_ASSETS_DIR;
}

// Defined here, where AppDelegate and desktop::Services are complete: the header only
// forward-declares them, and destroying their unique_ptr members needs the full types.
AppFixture::AppFixture() = default;
AppFixture::~AppFixture() = default;

void AppFixture::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "playroom-app-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; afterwards
    // `pattern` holds the real folder name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    tempDir_ = pattern;
    stage::setLogToStderr(std::getenv("PLAYROOM_TEST_LOG") != nullptr);
    // The observer captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    stage::setLogObserver([this](const std::string& line) { log_.push_back(line); });
    stage::Stage::get().reset();

    desktop::Options options;
    options.display = desktop::Options::Display::Headless;
    options.assets = assetsDir();
    options.writable = tempDir_;
    services_ = std::make_unique<desktop::Services>();
    std::string error;
    ASSERT_TRUE(services_->start(options, false, AppDelegate::kWindowTitle, error)) << error;
    ASSERT_NE(services_->server(), nullptr) << "the embedded start-up server runs";
    serverUrl_ = services_->serverUrl();
    host_.setBuildSettings(host::BuildSettings::forServer(serverUrl_));
    ServerConfig::setBaseUrl("");
    // The bridge gets a plain pointer to a member; TearDown sets it back to null while host_ still
    // exists.
    HostBridge::setHost(&host_);
}

// Also runs after a failed assertion in SetUp, so services_ may still be null here. The run ends
// first, while the services the app uses are still up.
void AppFixture::TearDown() {
    endRun();
    HostBridge::setHost(nullptr);
    if (services_) services_->stop();
    services_.reset();
    stage::ReleasePool::shared().drain();
    stage::setLogObserver({});
    stage::setLogToStderr(true);
    std::error_code error;
    std::filesystem::remove_all(tempDir_, error);
}

// Shared by TearDown and restart(), and harmless when nothing was launched. The driver goes before
// the app because it was built on a pointer to it.
void AppFixture::endRun() {
    stage::Stage& stage = stage::Stage::get();
    stage.end();
    stage.reset();
    stage::ReleasePool::shared().drain();
    driver_.reset();
    app_.reset();
    // The process-wide state a new process would start without.
    PlaySettings::resetForTesting();
    Selection::current() = Selection{};
    MenuLook::current() = MenuLook{};
    GateSwitch::setOffForThisRun(false);
    ToastBox::forgetCurrent();
    StoryMusic::forget();
    ServerClient::resetForTesting();
}

// The consent flag is written only when the key is absent, so a value saved by an earlier run
// survives a restart. The scenario is selected on each launch, so a test can change serverScenario
// and then call restart().
void AppFixture::launch() {
    if (consentGiven && !settings().hasKey("isCheckPrivacy")) {
        settings().setBool("isCheckPrivacy", true);
        settings().flush();
    }
    std::string error;
    ASSERT_TRUE(server().selectScenario(serverScenario, error)) << error;
    app_ = std::make_unique<AppDelegate>(&host_);
    driver_ = std::make_unique<stage::TestDriver>(app_.get());
    services_->setApplication(app_.get());
    ASSERT_TRUE(app_->launch());
}

void AppFixture::launchPastLogo() {
    launch();
    // The logo hands over 2.5 s after the start; one more frame applies the scene change.
    stepSeconds(2.5f);
    stepFrames(2);
}

// Overrides a consentGiven of false set by the test. Null means another screen is showing; an
// exchange still unsettled after 10 s marks the test failed but still returns the menu.
MainScene* AppFixture::launchToMenu() {
    consentGiven = true;
    launchPastLogo();
    MainScene* menu = layer<MainScene>();
    if (!menu) return nullptr;
    EXPECT_TRUE(stepUntil([menu] { return !menu->firstBuild && !menu->getChildByTag(MainScene::kTagLoading); }, 10))
        << "the start-up exchange did not settle";
    return menu;
}

void AppFixture::restart() {
    // Detached first, because endRun() destroys the app. The services themselves, with the server
    // and its address, keep running across the restart.
    services_->setApplication(nullptr);
    endRun();
    // A new process reads the store from its file.
    settings().open(settingsPath());
    audio().shutdown();
    // Heard sounds and host calls start again from nothing, so later counts cover the new run
    // only; log_ is kept and still holds lines from before.
    audio().clearHeardLog();
    host_.clearCalls();
    launch();
}

void AppFixture::withWritableFolderFree(const std::function<void()>& between) {
    services_->writableLock().release();
    between();
    std::string error;
    // Fails the test if `between` leaves the folder held in a way that rules out a shared lock.
    EXPECT_EQ(services_->writableLock().take(tempDir_, desktop::WritableLock::Mode::Shared, error),
              desktop::WritableLock::Outcome::Taken)
        << error;
}

stage::VirtualAudio& AppFixture::audio() {
    // A run without a window always has the virtual backend.
    return static_cast<stage::VirtualAudio&>(services_->audio());
}

stage::SettingsStore& AppFixture::settings() { return services_->settings(); }

desktop::StartupServer& AppFixture::server() { return *services_->server(); }

void AppFixture::stepSeconds(float seconds) { driver_->stepSeconds(seconds); }

void AppFixture::stepFrames(int frames) { driver_->stepFrames(frames); }

// Hidden nodes with the same tag are passed over: if the first of two matches is hidden, the
// second is tapped.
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

// Takes the scene's first child as the app's layer. Null before a launch or for an empty scene,
// which layer() passes on as null.
stage::Node* AppFixture::appLayer() const {
    stage::Scene* shown = driver_ ? driver_->scene() : nullptr;
    if (!shown || shown->getChildren().empty()) return nullptr;
    return shown->getChildren().front();
}

// Without PLAYROOM_TEST_SCREENSHOTS the picture lands in the temporary folder, which TearDown
// deletes. The path is returned even when writing failed.
std::string AppFixture::screenshot(const std::string& name) {
    const char* folder = std::getenv("PLAYROOM_TEST_SCREENSHOTS");
    std::string path = (folder ? std::string(folder) + "/" : writableDir()) + name + ".png";
    EXPECT_TRUE(driver_->screenshot(path)) << path;
    return path;
}

const std::vector<stage::HeardSound>& AppFixture::heard() const { return services_->audio().heardLog(); }

int AppFixture::heardCount(const std::string& file) const {
    int count = 0;
    for (const stage::HeardSound& sound : heard()) count += sound.file == file ? 1 : 0;
    return count;
}

// Scans to the end, so the latest play wins. The pointer refers into the audio log: use it before
// stepping on or restarting, as a growing or cleared vector invalidates it.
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
