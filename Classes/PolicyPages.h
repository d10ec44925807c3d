// Addresses of the two documents a guardian agrees to, one page per language. They live on the app's
// server (ServerConfig), beside the start-up exchange.
#pragma once

#include <string>

#include "Classes/ServerConfig.h"

class PolicyPages {
public:
    static std::string termsOfService(bool korean) {
        return ServerConfig::endpoint(korean ? "/policy/terms_ko.html" : "/policy/terms_en.html");
    }
    static std::string privacyPolicy(bool korean) {
        return ServerConfig::endpoint(korean ? "/policy/privacy_ko.html" : "/policy/privacy_en.html");
    }
};
