// The host of the desktop program, answering as a phone host would: package id and version code
// are settings of the build, network state comes from the options, web pages, store and video links
// open with the desktop's opener when a window is shown (logged when headless), ads and the music
// player are logged. Leaving for a link sends the app to the background; coming back (the window
// regains focus or input; headless: on the next frame; at once when the opener cannot open the link,
// e.g. no browser) brings it to the foreground and delivers the resume callback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "host/host.h"

namespace host {

struct DesktopHostOptions {
    std::string packageId = "com.playroom.kids";
    int versionCode = 1;
    bool networkConnected = true;
    bool wifiConnected = true;
    // With a window, links open in the desktop's opener; without, they are only logged.
    bool windowShown = false;
    // With a window, the app waits in the background until the window comes back. Off, it comes back on
    // the next frame as headless (recorded play, so that a replay leaves and returns alike).
    bool waitsForReturn = true;
    std::string opener = "xdg-open";
    // When set, opens a link in place of the opener program (a browser's new tab); false when it
    // could not, and the app then stays.
    std::function<bool(const std::string& url)> launcher;
    // Store page of an app: this prefix followed by the app's package id.
    std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
    // The folder that isFileInAssets looks in.
    std::string assetsRoot;
};

// What the desktop program does when the host leaves, comes back or ends.
struct DesktopHostHooks {
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
    std::function<void(int)> exit;
};

class DesktopHost : public Host {
public:
    DesktopHost(DesktopHostOptions options, DesktopHostHooks hooks);
    ~DesktopHost() override;

    std::optional<Value> call(const std::string& name, const std::string& signature,
                              const std::vector<Value>& args = {}) override;
    void requestExit(int status) override;

    // ---- the desktop loop
    // Once a frame, before the frame runs: comes back from a link when headless or when its opener
    // failed; reaps openers.
    void update();
    // The window regained focus or got input: comes back if the app is away for a link.
    void windowReturned();
    bool isAwayForLink() const { return awayForLink_; }
    // Links the host opened (or, headless, would have opened), oldest first.
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    // True when `url` may be handed to the opener: an http or https address, no control characters.
    static bool isOpenableAddress(const std::string& url);
    // True when `packageId` looks like a package id (letters, digits, '_' and '.'), so it is safe in a URL.
    static bool isPackageId(const std::string& packageId);

private:
    std::optional<Value> answer(const std::string& name, const std::vector<Value>& args);
    void openLink(const std::string& kind, const std::string& url);
    void leaveForLink();
    bool isFileInAssets(const std::string& name) const;

    DesktopHostOptions options_;
    DesktopHostHooks hooks_;
    bool awayForLink_ = false;
    std::vector<std::string> openedLinks_;
    struct Opener {
        pid_t pid;
        std::string url;
    };
    std::vector<Opener> openers_;
};

}  // namespace host
