// The bridge to the host that owns ads, web pages, store and video links, network state and a music
// player. The app calls host methods by name and JNI-style signature ("(Ljava/lang/String;)V"); a
// method the host does not have yields "not found" and the caller skips the call. The host's calls
// into the app, the resume callback and the report of a link it could not open, arrive through
// setResumeCallback() and setLinkFailedCallback() on the main thread.
// Backends: DesktopHost (the desktop program) and RecordingHost (tests).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace host {

// An argument or result of a host method: none (V), boolean (Z), int (I) or string (Ljava/lang/String;).
using Value = std::variant<std::monostate, bool, int, std::string>;

// One entry of the host's method table.
struct MethodInfo {
    const char* name;
    const char* signature;
};

// Addresses that belong to the build rather than to the app's code: the start-up server (plain HTTP) and the four policy pages.
struct BuildSettings {
    std::string serverUrl = "http://127.0.0.1:2021";
    std::string termsPageEnglish = "http://127.0.0.1:2021/policy/terms_en.html";
    std::string termsPageKorean = "http://127.0.0.1:2021/policy/terms_ko.html";
    std::string privacyPageEnglish = "http://127.0.0.1:2021/policy/privacy_en.html";
    std::string privacyPageKorean = "http://127.0.0.1:2021/policy/privacy_ko.html";

    // The same pages on another server (e.g. the embedded one on the port it got).
    static BuildSettings forServer(const std::string& serverUrl);
};

// The methods a phone host offers the app, with their signatures.
const std::vector<MethodInfo>& standardMethods();
// True when `args` match the argument list of `signature` in count and kind.
bool argumentsMatch(const std::string& signature, const std::vector<Value>& args);
// One-line text of a value for logs ("true", "42", "\"text\"", "void").
std::string describe(const Value& value);

class Host {
public:
    // Tells whoever holds this host (the app's bridge) that it is going.
    virtual ~Host();

    // ---- host methods
    // Calls `name` with `signature`; std::nullopt when the host has no such method or the arguments
    // do not fit the signature (the caller skips the call). Void methods answer std::monostate.
    virtual std::optional<Value> call(const std::string& name, const std::string& signature,
                                      const std::vector<Value>& args = {}) = 0;

    // Typed shorthands: the answer, or `fallback` when the method is not found or answers another kind.
    bool callBool(const std::string& name, const std::string& signature, bool fallback = false,
                  const std::vector<Value>& args = {});
    int callInt(const std::string& name, const std::string& signature, int fallback = 0,
                const std::vector<Value>& args = {});
    std::string callString(const std::string& name, const std::string& signature,
                           const std::vector<Value>& args = {});
    // True when the method was found and called.
    bool callVoid(const std::string& name, const std::string& signature, const std::vector<Value>& args = {});

    // ---- build settings (server and policy page addresses)
    void setBuildSettings(BuildSettings settings) { buildSettings_ = std::move(settings); }
    const BuildSettings& buildSettings() const { return buildSettings_; }

    // ---- the host's call into the app
    // The app's handler of the host's resume callback (empty: none).
    void setResumeCallback(std::function<void()> callback) { resumeCallback_ = std::move(callback); }
    // Runs the resume callback; the host does so on the main thread when the app comes back.
    void deliverResume();
    // The app's handler of a link the host could not open (no browser, say): it gets the address.
    void setLinkFailedCallback(std::function<void(const std::string& url)> callback) {
        linkFailedCallback_ = std::move(callback);
    }
    // Tells the app that `url` could not be opened; on the main thread, with the app in the foreground.
    void deliverLinkFailed(const std::string& url);

    // The holder's handler of this host going away (empty: none), so a holder outlived by its host
    // lets go instead of reaching freed memory.
    void setGoneCallback(std::function<void()> callback) { goneCallback_ = std::move(callback); }

    // ---- ending
    // Asks the host to end the program with `status` once the current frame is done.
    virtual void requestExit(int status) = 0;

private:
    std::function<void()> resumeCallback_;
    std::function<void(const std::string&)> linkFailedCallback_;
    std::function<void()> goneCallback_;
    BuildSettings buildSettings_;
};

}  // namespace host
