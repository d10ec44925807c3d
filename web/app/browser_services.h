// The services the web build installs into the stage, chosen in this one place: drawing into the page's
// canvas, sound through SDL_mixer (or the virtual mixer when the page is driven frame by frame), HTTP
// through the browser's fetch, the settings store in the page's lasting storage (/data, kept in
// IndexedDB by the page script) and the browser host. Also the app's trips to the background and
// back, which page visibility and links both cause.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace stage {
class Application;
class Audio;
class FetchHttpClient;
class Graphics;
class SettingsStore;
}  // namespace stage

namespace host {
class BrowserHost;
}

namespace web {

struct BrowserOptions {
    // Frames run only when the page's driver steps them (tests), on the virtual clock.
    bool stepped = false;
    std::optional<uint64_t> seed;
    // The start-up server: the page's own origin.
    std::string serverUrl;
    int width = 1024, height = 614;
};

// Where the page keeps what outlives a visit.
inline constexpr const char* kStorageFolder = "/data";

class BrowserServices {
public:
    BrowserServices();
    ~BrowserServices();
    BrowserServices(const BrowserServices&) = delete;
    BrowserServices& operator=(const BrowserServices&) = delete;

    // Makes every service and installs it into the stage; false with a one-line `error`.
    bool start(const BrowserOptions& options, std::string& error);

    void setApplication(stage::Application* app) { app_ = app; }
    // The player's own trips (page hidden / shown); idempotent.
    void enterBackground() { travel(true); }
    void enterForeground() { travel(false); }
    bool isInBackground() const { return background_; }
    // The status the app asked to end with, once it has.
    std::optional<int> exitRequest() const { return exitStatus_; }

    stage::Graphics& graphics() { return *graphics_; }
    host::BrowserHost& host() { return *host_; }
    stage::SettingsStore& settings() { return *settings_; }

private:
    void travel(bool background);
    void startAudio(bool stepped);

    std::unique_ptr<stage::Graphics> graphics_;
    std::unique_ptr<stage::Audio> audio_;
    std::unique_ptr<stage::FetchHttpClient> http_;
    std::unique_ptr<stage::SettingsStore> settings_;
    std::unique_ptr<host::BrowserHost> host_;
    stage::Application* app_ = nullptr;
    bool background_ = false;
    std::optional<int> exitStatus_;
};

}  // namespace web
