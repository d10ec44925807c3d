// Addresses of the two documents a guardian agrees to, one page per language. They belong to the
// build, like the server address.
#pragma once

#include <string>

class PolicyPages {
public:
    static std::string termsOfService(bool korean) {
        return korean ? "https://playroom.example.com/policy/terms_ko.html"
                      : "https://playroom.example.com/policy/terms_en.html";
    }
    static std::string privacyPolicy(bool korean) {
        return korean ? "https://playroom.example.com/policy/privacy_ko.html"
                      : "https://playroom.example.com/policy/privacy_en.html";
    }
};
