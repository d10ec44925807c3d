// Each function calls its host method by the host's own name and signature (those the host
// activity declares, so they stay as it spells them); a call the host cannot answer is skipped with
// a log line.
#include "Classes/shell/HostBridge.h"

#include <vector>

#include "engine/base/log.h"
#include "host/host.h"

namespace {

// Not owned. It becomes null through setHost(nullptr) or when the host reports itself gone, so
// each call tests it first.
host::Host* g_host = nullptr;
std::function<void()> g_resumeHandler;
std::function<void(const std::string&)> g_linkFailedHandler;

const char* const kVoidInt = "(I)V";
const char* const kVoidString = "(Ljava/lang/String;)V";
const char* const kVoid = "()V";
const char* const kBool = "()Z";

void callVoid(const char* name, const char* signature, const std::vector<host::Value>& args = {}) {
    if (!g_host) {
        stage::logLine("HostBridge: no host, %s skipped", name);
        return;
    }
    // A false result means the host has no such method; it is logged and the caller is not told.
    if (!g_host->callVoid(name, signature, args)) {
        stage::logLine("HostBridge: host has no %s%s, skipped", name, signature);
    }
}

bool callBool(const char* name) {
    // No host and a host without the method both read as false, so a caller cannot tell "not
    // connected" from "cannot say".
    return g_host && g_host->callBool(name, kBool, false);
}

}  // namespace

void HostBridge::setHost(host::Host* host) {
    // The previous host is unhooked before it is replaced. Otherwise its gone callback, arriving
    // later, would set g_host to null although a new host is installed.
    if (g_host) {
        g_host->setResumeCallback({});
        g_host->setLinkFailedCallback({});
        g_host->setGoneCallback({});
    }
    g_host = host;
    if (!g_host) return;
    // A host that goes first (its services stopped before the app) leaves the bridge empty.
    g_host->setGoneCallback([] { g_host = nullptr; });
    // The callbacks go through the bridge's own functions, which look up the handler when called.
    // Handlers can therefore be set before or after the host, and they survive a change of host.
    g_host->setResumeCallback([] { nativeOnResumeCallback(); });
    g_host->setLinkFailedCallback([](const std::string& url) { nativeOnLinkFailed(url); });
}

host::Host* HostBridge::getHost() { return g_host; }

void HostBridge::initBanner(int useBanner) { callVoid("initBannerJNI", kVoidInt, {useBanner}); }

void HostBridge::initInterstitial(int useInterstitial) {
    callVoid("initInterstitialJNI", kVoidInt, {useInterstitial});
}

bool HostBridge::isNetworkConnected() { return callBool("isNetWorkConnectedJNI"); }

bool HostBridge::isWifiConnected() { return callBool("isWifiConnectedJNI"); }

int HostBridge::getVersionCode() { return g_host ? g_host->callInt("getVersionCodeJni", "()I", 0) : 0; }

std::string HostBridge::getPackageId() {
    return g_host ? g_host->callString("getPackageID", "()Ljava/lang/String;") : std::string();
}

int HostBridge::isFileInAssets(const std::string& path) {
    // 0 stands both for a path that is not among the assets and for having no host to ask.
    return g_host ? g_host->callInt("isFileInAssets", "(Ljava/lang/String;)I", 0, {path}) : 0;
}

void HostBridge::showWebView(const std::string& url) { callVoid("showWebViewJNI", kVoidString, {url}); }

void HostBridge::openEventPage(const std::string& url) { callVoid("moveWebView", kVoidString, {url}); }

void HostBridge::openStorePage(const std::string& appId) { callVoid("moveAppStoreJNI", kVoidString, {appId}); }

void HostBridge::openVideoChannel(const std::string& link) { callVoid("moveYoutubeJni", kVoidString, {link}); }

void HostBridge::forceUpdate() { callVoid("forceUpdateAppJNI", kVoid); }

void HostBridge::updateAppAndExit() {
    // The store request must come first, since exitApp() asks the host to end the program. If the
    // update call is skipped, the exit is still requested.
    forceUpdate();
    exitApp(0);
}

void HostBridge::pauseMusic() { callVoid("pauseMusicJni", kVoid); }

void HostBridge::resumeMusic() { callVoid("resumeMusicJni", kVoid); }

void HostBridge::stopMusic() { callVoid("stopMusicJni", kVoid); }

void HostBridge::exitApp(int status) {
    stage::logLine("HostBridge: exit with status %d", status);
    // This is a request, so control returns to the caller; with no host only the log line is
    // written and the program goes on.
    if (g_host) g_host->requestExit(status);
}

void HostBridge::nativeOnResumeCallback() {
    // The test is needed because the menu clears its handler as it goes, and calling an empty
    // std::function throws.
    if (g_resumeHandler) g_resumeHandler();
}

// One handler at a time: a new one replaces the last, and an empty one turns the callback off.
void HostBridge::setResumeHandler(std::function<void()> handler) { g_resumeHandler = std::move(handler); }

void HostBridge::nativeOnLinkFailed(const std::string& url) {
    if (g_linkFailedHandler) g_linkFailedHandler(url);
}

void HostBridge::setLinkFailedHandler(std::function<void(const std::string& url)> handler) {
    g_linkFailedHandler = std::move(handler);
}
