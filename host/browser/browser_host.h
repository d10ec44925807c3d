// The host of the web build, answering as a phone host would, like the desktop one: links open in a
// new browser tab (the app then waits in the background until the page is shown again), network state
// is the browser's, the assets are the page's content, and an exit shows the page's goodbye picture
// instead of closing the tab (a page cannot close a tab it did not open).
#pragma once

#include <functional>
#include <string>

#include "host/desktop_host.h"

namespace host {

struct BrowserHostOptions {
    std::string packageId = "com.playroom.kids";
    int versionCode = 1;
    // True when `name` is a file of the page's content (fetched or not).
    std::function<bool(const std::string& name)> isContentFile;
};

class BrowserHost : public DesktopHost {
public:
    BrowserHost(BrowserHostOptions options, DesktopHostHooks hooks);

    std::optional<Value> call(const std::string& name, const std::string& signature,
                              const std::vector<Value>& args = {}) override;
    void requestExit(int status) override;

    // True once the app has ended and the goodbye picture is up.
    bool hasEnded() const { return ended_; }

private:
    std::function<bool(const std::string&)> isContentFile_;
    bool ended_ = false;
};

}  // namespace host
