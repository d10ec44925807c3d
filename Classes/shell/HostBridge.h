// The app's calls into the host activity, one function per host method, named for what it does
// (the host's own method names and signatures are in the source), and the host's calls back:
// resume, which goes to the handler the live menu sets (the bridge knows no scene), and a link it
// could not open, which goes to the handler set at launch. The host is handed in once at launch;
// without one, or when the host lacks a method, the call is skipped: queries then answer false, 0
// or an empty string.
#pragma once

#include <functional>
#include <string>

namespace host {
class Host;
}

class HostBridge {
public:
    // ---- installing
    // The host every call goes to (not owned; null: none). Also routes the host's resume callback.
    static void setHost(host::Host* host);
    static host::Host* getHost();

    // ---- ads
    static void initBanner(int useBanner);
    static void initInterstitial(int useInterstitial);

    // ---- queries
    static bool isNetworkConnected();
    static bool isWifiConnected();
    static int getVersionCode();
    static std::string getPackageId();
    // 1 when `path` is among the app's assets.
    static int isFileInAssets(const std::string& path);

    // ---- pages and links
    static void showWebView(const std::string& url);
    static void openEventPage(const std::string& url);
    static void openStorePage(const std::string& appId);
    static void openVideoChannel(const std::string& link);
    static void forceUpdate();
    // The forced update: opens the store for it, then ends the program with status 0.
    static void updateAppAndExit();

    // ---- the host's music player
    static void pauseMusic();
    static void resumeMusic();
    static void stopMusic();

    // ---- ending
    // Ends the program with `status` once the current frame is done.
    static void exitApp(int status);

    // ---- the host's call into the app
    // What the host's resume callback does: calls the resume handler, if one is set.
    static void nativeOnResumeCallback();
    // The handler of the host's resume callback; the menu sets it and clears it (empty) as it goes.
    static void setResumeHandler(std::function<void()> handler);
    // What the host's report of a link it could not open does: calls the link handler, if one is set.
    static void nativeOnLinkFailed(const std::string& url);
    // The handler of that report; the app sets it at launch.
    static void setLinkFailedHandler(std::function<void(const std::string& url)> handler);
};
