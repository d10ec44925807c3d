// The host method table, signature checks and the typed call shorthands every host shares.
#include "host/host.h"


namespace host {

// Lists the methods a host can be asked for and does the work around a call: checking arguments,
// unpacking answers and running the app's callbacks. argumentsMatch() reduces a signature to one
// letter per argument and compares each letter with the kind held by the value in that place.
// callBool(), callInt() and callString() go through the virtual call() and turn a missing method
// or an unexpected kind into a default. The table is built once, on first use, and callers share
// it by reference.
const std::vector<MethodInfo>& standardMethods() {
    static const std::vector<MethodInfo> methods = {
        {"initBannerJNI", "(I)V"},
        {"initInterstitialJNI", "(I)V"},
        {"isNetWorkConnectedJNI", "()Z"},
        {"isWifiConnectedJNI", "()Z"},
        {"getVersionCodeJni", "()I"},
        {"getPackageID", "()Ljava/lang/String;"},
        {"isFileInAssets", "(Ljava/lang/String;)I"},
        {"showWebViewJNI", "(Ljava/lang/String;)V"},
        {"moveWebView", "(Ljava/lang/String;)V"},
        {"moveAppStoreJNI", "(Ljava/lang/String;)V"},
        {"moveYoutubeJni", "(Ljava/lang/String;)V"},
        {"forceUpdateAppJNI", "()V"},
        {"pauseMusicJni", "()V"},
        {"resumeMusicJni", "()V"},
        {"stopMusicJni", "()V"},
    };
    return methods;
}

namespace {

// The kinds of the arguments between the parentheses of `signature`, one letter each ('L' for
// objects); nullopt when the signature is malformed.
std::optional<std::string> argumentKinds(const std::string& signature) {
    if (signature.empty() || signature[0] != '(') return std::nullopt;
    std::string kinds;
    size_t i = 1;
    // For "(Ljava/lang/String;I)V" the 'L' skips to just past the ';' and the 'I' takes one step,
    // giving "LI". What follows the ')' is not looked at.
    while (i < signature.size() && signature[i] != ')') {
        char kind = signature[i];
        if (kind == 'L') {
            size_t end = signature.find(';', i);
            if (end == std::string::npos) return std::nullopt;
            i = end + 1;
        } else {
            ++i;
        }
        kinds += kind;
    }
    if (i >= signature.size()) return std::nullopt;
    return kinds;
}

bool fits(char kind, const Value& value) {
    switch (kind) {
    case 'Z': return std::holds_alternative<bool>(value);
    case 'I': return std::holds_alternative<int>(value);
    case 'L': return std::holds_alternative<std::string>(value);
    // Other kinds, such as 'J' or '[', have no counterpart in Value, so a signature that takes one
    // never matches.
    default: return false;
    }
}

}  // namespace

bool argumentsMatch(const std::string& signature, const std::vector<Value>& args) {
    auto kinds = argumentKinds(signature);
    // Equal sizes keep the indexing below in range; "()V" with no arguments gives an empty string
    // and matches.
    if (!kinds || kinds->size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (!fits((*kinds)[i], args[i])) return false;
    }
    return true;
}

std::string describe(const Value& value) {
    if (std::holds_alternative<bool>(value)) return std::get<bool>(value) ? "true" : "false";
    if (std::holds_alternative<int>(value)) return std::to_string(std::get<int>(value));
    if (std::holds_alternative<std::string>(value)) return "\"" + std::get<std::string>(value) + "\"";
    return "void";
}

bool Host::callBool(const std::string& name, const std::string& signature, bool fallback,
                    const std::vector<Value>& args) {
    auto answer = call(name, signature, args);
    if (answer && std::holds_alternative<bool>(*answer)) return std::get<bool>(*answer);
    return fallback;
}

int Host::callInt(const std::string& name, const std::string& signature, int fallback,
                  const std::vector<Value>& args) {
    auto answer = call(name, signature, args);
    // Kinds are not converted: a bool answer of true yields `fallback`, not 1.
    if (answer && std::holds_alternative<int>(*answer)) return std::get<int>(*answer);
    return fallback;
}

std::string Host::callString(const std::string& name, const std::string& signature,
                             const std::vector<Value>& args) {
    auto answer = call(name, signature, args);
    if (answer && std::holds_alternative<std::string>(*answer)) return std::get<std::string>(*answer);
    return {};
}

bool Host::callVoid(const std::string& name, const std::string& signature, const std::vector<Value>& args) {
    // A void method's std::monostate still counts as a value in the optional; only nullopt gives
    // false.
    return call(name, signature, args).has_value();
}

// The page paths begin with a slash, so `serverUrl` must not end in one, or the addresses get
// "//policy".
BuildSettings BuildSettings::forServer(const std::string& serverUrl) {
    BuildSettings settings;
    settings.serverUrl = serverUrl;
    settings.termsPageEnglish = serverUrl + "/policy/terms_en.html";
    settings.termsPageKorean = serverUrl + "/policy/terms_ko.html";
    settings.privacyPageEnglish = serverUrl + "/policy/privacy_en.html";
    settings.privacyPageKorean = serverUrl + "/policy/privacy_ko.html";
    return settings;
}

Host::~Host() {
    // The derived host is already destroyed by now, so the callback may drop its pointer but must
    // not use call() or requestExit().
    if (goneCallback_) goneCallback_();
}

void Host::deliverResume() {
    // Calling an empty std::function throws, and a host without a handler is allowed.
    if (resumeCallback_) resumeCallback_();
}

void Host::deliverLinkFailed(const std::string& url) {
    if (linkFailedCallback_) linkFailedCallback_(url);
}

}  // namespace host
