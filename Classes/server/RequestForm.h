// The form of every request the app sends its server: keys and values in byte-wise key order, the
// first value given for a key kept. body() turns them into the request body
// ("key=value&...language=english"), form-encoded so a value can never add or change a field.
#pragma once

#include <map>
#include <string>

class RequestForm {
public:
    // ---- adding (only when `key` is not there yet)
    void add(const std::string& key, int value);                 // "%d"
    void add(const std::string& key, const std::string& value);  // as it stands
    void add(const std::string& key, const char* value);         // as it stands
    void add(const std::string& key, float value);               // "%f"
    void add(const std::string& key, long value);                // "%ld"
    void add(const std::string& key, double value);              // "%lf"

    // ---- reading
    // The value under `key`; empty when absent.
    const std::string& get(const std::string& key) const;
    const std::map<std::string, std::string>& entries() const { return entries_; }

    // The request body: "key=value&" for each entry in key order, then "language=korean" or
    // "language=english" by the stored "is_korean". Logged as the app always has.
    std::string body() const;

    // Form encoding of one key or value: letters, digits and "*-._" stay, a space becomes "+",
    // every other byte "%XX".
    static std::string encode(const std::string& text);

private:
    std::map<std::string, std::string> entries_;
};
