// The services a desktop run installs into the stage, chosen in this one place: drawing (window or
// software target), audio (SDL_mixer with a window, virtual otherwise), HTTP (libcurl), the settings
// store in the writable folder, the embedded start-up server and the desktop host. Also the app's trips
// to the background and back, which window focus and links both cause.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/options.h"
#include "desktop/writable_lock.h"

namespace stage {
class Application;
class Audio;
class CurlHttpClient;
class Graphics;
class SettingsStore;
}  // namespace stage

namespace host {
class DesktopHost;
}

namespace desktop {

class StartupServer;

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Makes every service and installs it into the stage; false with a one-line `error`.
    bool start(const Options& options, bool window, const std::string& windowTitle, std::string& error);
    // Uninstalls and ends everything (pending requests cancelled, settings flushed).
    void stop();

    // ---- the app's life cycle
    void setApplication(stage::Application* app) { app_ = app; }
    // The player's own trips (window focus, a script's background / foreground), not the host's for
    // links. Idempotent: focus loss and leaving for a link may both ask.
    void enterBackground();
    void enterForeground();
    // Hears the player's own trips (true: to the background), as they happen.
    void setTripObserver(std::function<void(bool background)> observer) { tripObserver_ = std::move(observer); }
    bool isInBackground() const { return background_; }
    // The status the app asked to end with, once it has.
    std::optional<int> exitRequest() const { return exitStatus_; }

    // ---- the services
    stage::Graphics& graphics() { return *graphics_; }
    stage::Audio& audio() { return *audio_; }
    host::DesktopHost& host() { return *host_; }
    stage::SettingsStore& settings() { return *settings_; }
    // Null when no embedded server runs (--server, --offline).
    StartupServer* server() { return server_.get(); }
    // The start-up server the app talks to; empty when offline.
    const std::string& serverUrl() const { return serverUrl_; }
    bool hasWindow() const { return window_; }
    // The app's hold on its writable folder (tests let it go to run playroom-face "between runs").
    WritableLock& writableLock() { return writableLock_; }

private:
    bool startServer(const Options& options, std::string& error);
    // A trip of the app; `byPlayer` when the player made it rather than the host.
    void travel(bool background, bool byPlayer);
    void startAudio(bool window, bool recording);
    void installIntoStage(const Options& options);

    // Held while the app runs, so playroom-face does not write the child's faces and name under it.
    WritableLock writableLock_;
    std::unique_ptr<stage::Graphics> graphics_;
    std::unique_ptr<stage::Audio> audio_;
    std::unique_ptr<stage::CurlHttpClient> http_;
    std::unique_ptr<stage::SettingsStore> settings_;
    std::unique_ptr<StartupServer> server_;
    std::unique_ptr<host::DesktopHost> host_;
    std::string serverUrl_;
    stage::Application* app_ = nullptr;
    bool window_ = false;
    bool background_ = false;
    bool started_ = false;
    std::optional<int> exitStatus_;
    std::function<void(bool)> tripObserver_;
};

}  // namespace desktop
