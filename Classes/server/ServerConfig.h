// Where the app's server is: the start-up exchange and the reports go to one server over plain HTTP
// on port 2021. The address belongs to the build: the host carries it (host::BuildSettings), and the
// program hosting the app may still point the app elsewhere.
#pragma once

#include <string>

class ServerConfig {
public:
    // Scheme, host and port without a trailing slash, e.g. "http://127.0.0.1:2021": the address set
    // here, else the host's build setting, else the default.
    static std::string baseUrl();
    // Points the app at `url`; "" goes back to the host's build setting.
    static void setBaseUrl(const std::string& url);
    // The full address of `path` ("/rpc/...") on the server.
    static std::string endpoint(const std::string& path);

    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:2021";
};
