// The policy pages from the host's build settings.
#include "Classes/gate/PolicyPages.h"

#include "Classes/shell/HostBridge.h"
#include "Classes/server/ServerConfig.h"
#include "host/host.h"

std::string PolicyPages::termsOfService(bool korean) {
    // Once there is a host its build settings decide, and their text is returned as it stands,
    // even if it is empty.
    if (host::Host* host = HostBridge::getHost()) {
        const host::BuildSettings& build = host->buildSettings();
        return korean ? build.termsPageKorean : build.termsPageEnglish;
    }
    return ServerConfig::endpoint(korean ? "/policy/terms_ko.html" : "/policy/terms_en.html");
}

std::string PolicyPages::privacyPolicy(bool korean) {
    // Same choice as for the terms: host first, then the server's page, "/policy/privacy_ko.html"
    // when korean is true.
    if (host::Host* host = HostBridge::getHost()) {
        const host::BuildSettings& build = host->buildSettings();
        return korean ? build.privacyPageKorean : build.privacyPageEnglish;
    }
    return ServerConfig::endpoint(korean ? "/policy/privacy_ko.html" : "/policy/privacy_en.html");
}
