// Private to the skeleton JSON loader: typed, checked member access over a RapidJSON DOM. Every
// getter applies the format's default for a missing key and records the first type error or
// non-finite number, so the loader can read straight through and test `failed()` at the end.
#pragma once

#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <string_view>

namespace skel::detail {

using JsonValue = rapidjson::Value;

class JsonReader {
public:
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    // Records the first failure; returns false so callers can `return fail(...)`.
    bool fail(const std::string& why) {
        if (!failed_) {
            failed_ = true;
            error_ = why;
        }
        return false;
    }

    const JsonValue* member(const JsonValue& object, const char* key) const {
        if (!object.IsObject()) return nullptr;
        auto it = object.FindMember(key);
        return it == object.MemberEnd() || it->value.IsNull() ? nullptr : &it->value;
    }
    bool has(const JsonValue& object, const char* key) const { return member(object, key) != nullptr; }

    float number(const JsonValue& object, const char* key, float fallback) {
        const JsonValue* v = member(object, key);
        if (!v) return fallback;
        return toNumber(*v, key);
    }
    float toNumber(const JsonValue& v, const char* what) {
        if (!v.IsNumber()) {
            fail(std::string("'") + what + "' is not a number");
            return 0;
        }
        double d = v.GetDouble();
        // Anything this large is a broken file, and would overflow once scaled or summed.
        if (!std::isfinite(d) || std::fabs(d) > 1e9) {
            fail(std::string("'") + what + "' is not a usable number");
            return 0;
        }
        return float(d);
    }
    int integer(const JsonValue& object, const char* key, int fallback) {
        const JsonValue* v = member(object, key);
        if (!v) return fallback;
        float f = toNumber(*v, key);
        if (f != std::floor(f) || std::fabs(f) > 1e8f) {
            fail(std::string("'") + key + "' is not a whole number");
            return 0;
        }
        return int(f);
    }
    bool boolean(const JsonValue& object, const char* key, bool fallback) {
        const JsonValue* v = member(object, key);
        if (!v) return fallback;
        if (!v->IsBool()) {
            fail(std::string("'") + key + "' is not true or false");
            return fallback;
        }
        return v->GetBool();
    }
    std::string string(const JsonValue& object, const char* key, std::string_view fallback = {}) {
        const JsonValue* v = member(object, key);
        if (!v) return std::string(fallback);
        if (!v->IsString()) {
            fail(std::string("'") + key + "' is not a string");
            return std::string(fallback);
        }
        return std::string(v->GetString(), v->GetStringLength());
    }
    // The member if it is an array; null when absent; a failure when it is something else.
    const JsonValue* array(const JsonValue& object, const char* key) {
        const JsonValue* v = member(object, key);
        if (v && !v->IsArray()) {
            fail(std::string("'") + key + "' is not a list");
            return nullptr;
        }
        return v;
    }
    const JsonValue* object(const JsonValue& parent, const char* key) {
        const JsonValue* v = member(parent, key);
        if (v && !v->IsObject()) {
            fail(std::string("'") + key + "' is not an object");
            return nullptr;
        }
        return v;
    }

private:
    bool failed_ = false;
    std::string error_;
};

inline std::string_view keyOf(const JsonValue::ConstMemberIterator& it) {
    return {it->name.GetString(), it->name.GetStringLength()};
}

}  // namespace skel::detail
