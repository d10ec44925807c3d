// The one server address the app talks to.
#include "Classes/ServerConfig.h"

namespace {
// The function-local static is set up on first use, so the default address is ready whichever
// caller comes first.
std::string& storedBaseUrl() {
    static std::string url = ServerConfig::kDefaultBaseUrl;
    return url;
}
}  // namespace

const std::string& ServerConfig::baseUrl() { return storedBaseUrl(); }

void ServerConfig::setBaseUrl(const std::string& url) {
    std::string trimmed = url;
    while (!trimmed.empty() && trimmed.back() == '/') trimmed.pop_back();
    storedBaseUrl() = trimmed.empty() ? kDefaultBaseUrl : trimmed;
}

std::string ServerConfig::endpoint(const std::string& path) {
    if (path.empty() || path.front() != '/') return baseUrl() + "/" + path;
    return baseUrl() + path;
}
