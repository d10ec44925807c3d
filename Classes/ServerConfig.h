// Where the app's server is: the start-up exchange and the reports go to one server over plain HTTP
// on port 2021. The program hosting the app may point it elsewhere (a local test server).
#pragma once

#include <string>

class ServerConfig {
public:
    // Scheme, host and port without a trailing slash, e.g. "http://127.0.0.1:2021".
    static const std::string& baseUrl();
    static void setBaseUrl(const std::string& url);
    // The full address of `path` ("/rpc/...") on the server.
    static std::string endpoint(const std::string& path);

    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:2021";
};
