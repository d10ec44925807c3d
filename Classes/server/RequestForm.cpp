/*
 * Collects the fields of a request as text and writes them out as one form-encoded body. Each
 * typed add turns its value into a string and ends in the same map insert, so key order and the
 * first-value rule hold for all types. Encoding happens only when the body is built; stored
 * entries stay raw.
 */
#include "Classes/server/RequestForm.h"

#include <cstdio>

#include "Classes/shell/AppLanguage.h"
#include "engine/base/log.h"

namespace {

template <class T>
std::string format(const char* pattern, T value) {
    // snprintf stops at 63 characters, which is enough for any int, long or float.
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Spelled-out ranges do not depend on the locale, as isalnum would, and bytes from 0x80 up fall
// outside them.
bool staysAsItIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
           c == '.' || c == '_';
}

}  // namespace

void RequestForm::add(const std::string& key, int value) { add(key, format("%d", value)); }

// emplace leaves an existing entry as it is, so a later add cannot overwrite a field.
void RequestForm::add(const std::string& key, const std::string& value) { entries_.emplace(key, value); }

void RequestForm::add(const std::string& key, const char* value) { add(key, std::string(value ? value : "")); }

void RequestForm::add(const std::string& key, float value) { add(key, format("%f", static_cast<double>(value))); }

void RequestForm::add(const std::string& key, long value) { add(key, format("%ld", value)); }

void RequestForm::add(const std::string& key, double value) { add(key, format("%lf", value)); }

const std::string& RequestForm::get(const std::string& key) const {
    // A static empty string gives the returned reference something lasting to point at when the
    // key is absent.
    static const std::string none;
    auto it = entries_.find(key);
    return it == entries_.end() ? none : it->second;
}

std::string RequestForm::encode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    // Unsigned matters: a negative char would index outside kHex after the shift. '&' (0x26)
    // becomes "%26".
    for (unsigned char c : text) {
        if (staysAsItIs(c)) {
            encoded += static_cast<char>(c);
        } else if (c == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0xF];
        }
    }
    return encoded;
}

std::string RequestForm::body() const {
    std::string body;
    for (const auto& [key, value] : entries_) body += encode(key) + "=" + encode(value) + "&";
    body += "language=" + AppLanguage::name();
    stage::logLine("____ %s, Make Parametar :: %s", "makeParameters", body.c_str());
    return body;
}
