// The fixture every app test uses: the real app, headless, on the virtual clock, with the services
// the desktop program installs (desktop::Services: software drawing, virtual audio, HTTP, the
// settings store, the embedded start-up server on a loopback port) over a fresh temporary writable
// directory and the generated assets, but answering the host methods with a RecordingHost.
// Helpers tap by tag or text, press back, step seconds and read what a child would see and hear,
// the host calls and the saved settings.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/geometry.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"
#include "host/recording_host.h"

class AppDelegate;
class MainScene;
namespace stage {
class Node;
}
namespace desktop {
class Services;
class StartupServer;
}

namespace app_testing {

// The folder the content generator writes the placeholder assets into.
std::string assetsDir();

class AppFixture : public ::testing::Test {
protected:
    AppFixture();
    ~AppFixture() override;
    void SetUp() override;
    void TearDown() override;

    // ---- options, set before launch()
    // Scenario the embedded server plays ("ok", "maintenance", "events", ...).
    std::string serverScenario = "ok";
    // Store "isCheckPrivacy" = true first, so the logo leads straight to the menu.
    bool consentGiven = true;

    // ---- starting
    // Launches the app (logo scene); nothing is stepped yet.
    void launch();
    // Launches and steps past the logo (2.5 s) into the menu or the consent scene.
    void launchPastLogo();
    // Launches past the logo with the consent given and waits (at most 10 s) until the menu's
    // start-up exchange has settled (its waiting indicator gone); the menu layer, or null.
    MainScene* launchToMenu();
    // Ends this run as a process end would (scene dropped, shared state forgotten, settings
    // flushed) and launches again over the same writable directory.
    void restart();

    // ---- time (virtual clock: frames of exactly 1/60 s)
    void stepSeconds(float seconds);
    void stepFrames(int frames);
    // Steps until `condition` holds, at most `maxSeconds`; true if it held.
    template <class Predicate>
    bool stepUntil(Predicate condition, float maxSeconds) {
        return driver_->stepUntil(condition, maxSeconds);
    }

    // ---- input
    void tap(stage::Vec2 point) { driver_->tap(point); }
    // Taps the centre of the first visible node with `tag` / showing `text`; false when none is shown.
    bool tapTag(int tag);
    bool tapText(const std::string& text);
    bool tapNode(const stage::Node* node) { return driver_->tapNode(node); }
    void pressBack() { driver_->pressBack(); }
    void enterBackground() { driver_->enterBackground(); }
    void enterForeground() { driver_->enterForeground(); }

    // ---- looking
    stage::TestDriver& driver() { return *driver_; }
    const stage::TestDriver& driver() const { return *driver_; }
    // Null before the first launch.
    stage::Scene* scene() const { return driver_ ? driver_->scene() : nullptr; }
    // The app's layer in the scene shown now, as `LayerT`; null when it is another screen.
    template <class LayerT>
    LayerT* layer() const {
        return dynamic_cast<LayerT*>(appLayer());
    }
    stage::Node* appLayer() const;
    stage::Node* findByTag(int tag) const { return driver_->findByTag(tag); }
    stage::Node* findByText(const std::string& text) const { return driver_->findByText(text); }
    std::vector<std::string> visibleTexts() const { return driver_->visibleTexts(); }
    // Writes a screenshot into the test's output folder (PLAYROOM_TEST_SCREENSHOTS or the temp dir).
    std::string screenshot(const std::string& name);

    // ---- sound
    stage::VirtualAudio& audio();
    const std::vector<stage::HeardSound>& heard() const;
    // Plays of `file` heard so far (effects and music).
    int heardCount(const std::string& file) const;
    // The last play of `file`, or null.
    const stage::HeardSound* lastHeard(const std::string& file) const;

    // ---- host, settings, files, log
    host::RecordingHost& host() { return host_; }
    // The live store the app writes into.
    stage::SettingsStore& settings();
    // The store as saved on disk now (a fresh read of the file).
    std::unique_ptr<stage::SettingsStore> savedSettings() const;
    std::string settingsPath() const { return writableDir() + "settings.json"; }
    // The writable directory, ending with '/'.
    std::string writableDir() const { return tempDir_ + "/"; }
    const std::string& serverUrl() const { return serverUrl_; }
    // The embedded server (requests it served, scenario switches).
    desktop::StartupServer& server();
    // Runs `between` with the writable directory free, as between two runs of the app (which holds
    // it while it runs, so playroom-face refuses to write under it); taken again after.
    void withWritableFolderFree(const std::function<void()>& between);
    // Every engine log line since SetUp.
    const std::vector<std::string>& logLines() const { return log_; }
    bool logged(const std::string& fragment) const;

private:
    void endRun();

    std::string tempDir_;
    std::string serverUrl_;
    std::vector<std::string> log_;
    host::RecordingHost host_;
    std::unique_ptr<desktop::Services> services_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<stage::TestDriver> driver_;
};

}  // namespace app_testing
