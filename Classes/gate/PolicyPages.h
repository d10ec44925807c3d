// Addresses of the two documents a guardian agrees to, one page per language. They belong to the
// build: the host's build settings carry them; without a host they are the pages on the app's server.
#pragma once

#include <string>

class PolicyPages {
public:
    static std::string termsOfService(bool korean);
    static std::string privacyPolicy(bool korean);
};
