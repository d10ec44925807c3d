// The one server address the app talks to.
#include "Classes/server/ServerConfig.h"

#include "Classes/shell/HostBridge.h"
#include "host/host.h"

namespace {

// A function-local static is built at first use, so an address set early in start-up never meets
// an unbuilt string. Empty means nothing was set here.
std::string& overrideUrl() {
    static std::string url;
    return url;
}

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

std::string ServerConfig::baseUrl() {
    if (!overrideUrl().empty()) return overrideUrl();
    if (host::Host* host = HostBridge::getHost()) {
        std::string url = withoutTrailingSlash(host->buildSettings().serverUrl);
        if (!url.empty()) return url;
    }
    return kDefaultBaseUrl;
}

void ServerConfig::setBaseUrl(const std::string& url) { overrideUrl() = withoutTrailingSlash(url); }

std::string ServerConfig::endpoint(const std::string& path) {
    // Since baseUrl() ends without a slash, "rpc/x" and "/rpc/x" give the same address, and an
    // empty path gives the server's root.
    if (path.empty() || path.front() != '/') return baseUrl() + "/" + path;
    return baseUrl() + path;
}
