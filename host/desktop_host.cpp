// The desktop program's host; see desktop_host.h.
#include "host/desktop_host.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/log.h"

// Answers the app's method calls from fixed options and turns web, video and store requests into
// opened links. call() admits only table entries with fitting arguments, answer() picks the reply,
// and openLink() hands an accepted address to a launcher or a spawned opener process. A link on
// its way sets awayForLink_, which leaveForLink() and windowReturned() use to keep background and
// foreground calls in alternation. update() has to run regularly, since it reaps the openers and
// notices their failures.
extern char** environ;

namespace host {

namespace fs = std::filesystem;

namespace {

// call() has already matched the arguments to the signature, so a first argument here is a string;
// std::get would throw on another kind.
const std::string& stringArgument(const std::vector<Value>& args) {
    static const std::string none;
    return args.empty() ? none : std::get<std::string>(args[0]);
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options, DesktopHostHooks hooks)
    : options_(std::move(options)), hooks_(std::move(hooks)) {}

DesktopHost::~DesktopHost() {
    // WNOHANG keeps shutdown from blocking on an opener that is still running.
    for (const Opener& opener : openers_) ::waitpid(opener.pid, nullptr, WNOHANG);
}

std::optional<Value> DesktopHost::call(const std::string& name, const std::string& signature,
                                       const std::vector<Value>& args) {
    const MethodInfo* method = nullptr;
    for (const auto& candidate : standardMethods()) {
        if (name == candidate.name && signature == candidate.signature) method = &candidate;
    }
    if (!method || !argumentsMatch(signature, args)) {
        stage::logLine("host: no method %s %s", name.c_str(), signature.c_str());
        return std::nullopt;
    }
    return answer(name, args);
}

std::optional<Value> DesktopHost::answer(const std::string& name, const std::vector<Value>& args) {
    if (name == "isNetWorkConnectedJNI") return options_.networkConnected;
    if (name == "isWifiConnectedJNI") return options_.networkConnected && options_.wifiConnected;
    if (name == "getVersionCodeJni") return options_.versionCode;
    if (name == "getPackageID") return options_.packageId;
    if (name == "isFileInAssets") return isFileInAssets(stringArgument(args)) ? 1 : 0;
    if (name == "initBannerJNI" || name == "initInterstitialJNI") {
        stage::logLine("host: %s %d (ads are not shown on the desktop)", name.c_str(), std::get<int>(args[0]));
        return Value{};
    }
    if (name == "pauseMusicJni" || name == "resumeMusicJni" || name == "stopMusicJni") {
        stage::logLine("host: music player %s", name.c_str());
        return Value{};
    }
    if (name == "showWebViewJNI" || name == "moveWebView" || name == "moveYoutubeJni") {
        openLink(name, stringArgument(args));
        return Value{};
    }
    // Two table methods get this far: moveAppStoreJNI, which names the app, and forceUpdateAppJNI,
    // which has no argument and means this app. A method added to the table without a branch above
    // would land here too and be taken for a store link.
    const std::string& package = name == "forceUpdateAppJNI" ? options_.packageId : stringArgument(args);
    if (!isPackageId(package)) {
        stage::logLine("host: %s: not a package id: %s", name.c_str(), package.c_str());
        return Value{};
    }
    openLink(name, options_.storePagePrefix + package);
    return Value{};
}

bool DesktopHost::isOpenableAddress(const std::string& url) {
    // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative where char is signed and fail
    // the c < 0x20 test.
    for (unsigned char c : url) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    // Web addresses only: a server-sent link to a file, a program's own scheme or a script is no page
    // a parent means to open, and the desktop opener would act on it as on a double-click.
    for (const char* scheme : {"http://", "https://"}) {
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) return true;
    }
    return false;
}

bool DesktopHost::isPackageId(const std::string& packageId) {
    if (packageId.empty()) return false;
    for (unsigned char c : packageId) {
        if (!std::isalnum(c) && c != '.' && c != '_') return false;
    }
    return true;
}

void DesktopHost::openLink(const std::string& kind, const std::string& url) {
    if (!isOpenableAddress(url)) {
        stage::logLine("host: %s: refusing to open \"%s\" (only http and https addresses)", kind.c_str(), url.c_str());
        return;
    }
    openedLinks_.push_back(url);
    if (!options_.windowShown) {
        stage::logLine("host: %s: would open %s (headless)", kind.c_str(), url.c_str());
        leaveForLink();
        return;
    }
    stage::logLine("host: %s: opening %s", kind.c_str(), url.c_str());
    if (options_.launcher) {
        if (options_.launcher(url)) {
            leaveForLink();
        } else {
            stage::logLine("host: %s: could not open %s", kind.c_str(), url.c_str());
            deliverLinkFailed(url);
        }
        return;
    }
    // The address goes to the opener as one argument, never through a shell.
    std::string opener = options_.opener;
    std::string address = url;
    char* argv[] = {opener.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        stage::logLine("host: cannot start %s", opener.c_str());
        deliverLinkFailed(url);
        return;
    }
    openers_.push_back({pid, url});
    leaveForLink();
}

void DesktopHost::leaveForLink() {
    if (awayForLink_) return;
    awayForLink_ = true;
    if (hooks_.enterBackground) hooks_.enterBackground();
}

void DesktopHost::windowReturned() {
    if (!awayForLink_) return;
    // Cleared before the hooks run, so a link opened from the resume callback can send the app
    // away again.
    awayForLink_ = false;
    if (hooks_.enterForeground) hooks_.enterForeground();
    deliverResume();
}

void DesktopHost::update() {
    std::vector<std::string> failed;
    // Failures are only collected here: deliverLinkFailed() runs app code that may open another
    // link, and that would push into openers_ while erase_if is walking it.
    std::erase_if(openers_, [&failed](const Opener& opener) {
        int status = 0;
        pid_t done = ::waitpid(opener.pid, &status, WNOHANG);
        if (done == 0) return false;  // still running
        // An error from waitpid (done < 0) leaves no exit status to read, so it is tested first
        // and counts as a failed link.
        if (done < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            stage::logLine("host: the desktop could not open %s", opener.url.c_str());
            failed.push_back(opener.url);
        }
        return true;
    });
    // Nothing opened, so nothing will hand the focus back: the app returns now, not at the next click,
    // and tells the parent where the page is.
    if (!options_.windowShown || !options_.waitsForReturn || !failed.empty()) windowReturned();
    // Reported after windowReturned(), so the app is back in the foreground before it hears of the
    // first failure.
    for (const std::string& url : failed) deliverLinkFailed(url);
}

void DesktopHost::requestExit(int status) {
    stage::logLine("host: exit %d", status);
    if (hooks_.exit) hooks_.exit(status);
}

bool DesktopHost::isFileInAssets(const std::string& name) const {
    if (options_.assetsRoot.empty() || name.empty()) return false;
    fs::path relative(name);
    // Only names inside the assets folder count.
    if (relative.is_absolute()) return false;
    // Compared part by part: "a/../b" is refused, while "a..b.png" is a plain name and passes.
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    std::error_code error;
    // With the error_code overload, a path that cannot be examined gives false instead of an
    // exception.
    return fs::is_regular_file(fs::path(options_.assetsRoot) / relative, error);
}

}  // namespace host
