// The web build's host; see browser_host.h.
#include "host/browser/browser_host.h"

#include <emscripten.h>

#include <utility>

#include "engine/base/log.h"

namespace host {

namespace {

// A new tab for `url`, cut off from this page; false when the browser refused (a pop-up blocker).
EM_JS(int, js_open_tab, (const char* url), {
    const tab = window.open(UTF8ToString(url), "_blank");
    if (!tab) return 0;
    try { tab.opener = null; } catch (ignored) {}
    return 1;
});

EM_JS(int, js_is_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, js_show_goodbye, (int status), {
    if (Module.showGoodbye) Module.showGoodbye(status);
});

// With windowShown on, openLink() skips its headless path, and the launcher makes it return before
// it would start an opener process. So openers_ stays empty here and a refused tab is reported at
// once.
DesktopHostOptions desktopOptionsFor(const BrowserHostOptions& options) {
    DesktopHostOptions desktop;
    desktop.packageId = options.packageId;
    desktop.versionCode = options.versionCode;
    desktop.windowShown = true;
    desktop.waitsForReturn = true;
    desktop.launcher = [](const std::string& url) { return js_open_tab(url.c_str()) != 0; };
    return desktop;
}

}  // namespace

BrowserHost::BrowserHost(BrowserHostOptions options, DesktopHostHooks hooks)
    : DesktopHost(desktopOptionsFor(options), std::move(hooks)), isContentFile_(std::move(options.isContentFile)) {}

std::optional<Value> BrowserHost::call(const std::string& name, const std::string& signature,
                                       const std::vector<Value>& args) {
    bool online = js_is_online() != 0;
    // Answered ahead of the base class, whose networkConnected and wifiConnected options keep
    // their default of true here. Both questions get the same answer.
    if ((name == "isNetWorkConnectedJNI" || name == "isWifiConnectedJNI") && signature == "()Z") return online;
    if (name == "isFileInAssets" && argumentsMatch(signature, args) && signature == "(Ljava/lang/String;)I") {
        const std::string& file = std::get<std::string>(args[0]);
        // An int, not a bool: callInt() would take a bool for another kind and use its fallback.
        // Without a predicate no file counts as content.
        return isContentFile_ && isContentFile_(file) ? 1 : 0;
    }
    return DesktopHost::call(name, signature, args);
}

void BrowserHost::requestExit(int status) {
    // The first status wins; a repeated request neither shows the picture nor runs the exit hook
    // again.
    if (ended_) return;
    ended_ = true;
    js_show_goodbye(status);
    DesktopHost::requestExit(status);
}

}  // namespace host
