/*
 * Finds members by key and converts them, turning an absent key or a wrong type into a fallback
 * instead of an error. number(), integer() and text() add a default to the optional forms, which
 * check the type and leave the conversion to asNumber(), asInteger() and asText(). The pointers
 * that member() and keyedRecords() return lead into the caller's document and are good only while
 * it lives unchanged.
 */
#include "Classes/story/StoryJsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/json_text.h"
#include "engine/base/log.h"

namespace StoryJsonReader {

namespace {
constexpr int kMostKeyedRecords = 100;
}

const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool has(const Value& object, const char* key) { return member(object, key) != nullptr; }

float asNumber(const Value& value, float fallback) {
    return value.IsNumber() ? float(value.GetDouble()) : fallback;
}

int asInteger(const Value& value, int fallback) {
    if (value.IsInt()) return value.GetInt();
    if (!value.IsNumber()) return fallback;
    double d = value.GetDouble();
    // NaN has to go before the clamp, which would let it through to an undefined conversion.
    if (std::isnan(d)) return fallback;
    constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // Clamped before the cast, since converting a double outside int's range is undefined: 2.9
    // gives 2, -2.9 gives -2, and 3000000000 gives 2147483647.
    return int(std::trunc(std::clamp(d, lowest, highest)));
}

std::string asText(const Value& value, const std::string& fallback) {
    // Built with the length, so a text holding a zero character is not cut short there.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : fallback;
}

float number(const Value& object, const char* key, float fallback) {
    return optionalNumber(object, key).value_or(fallback);
}

int integer(const Value& object, const char* key, int fallback) {
    return optionalInteger(object, key).value_or(fallback);
}

std::string text(const Value& object, const char* key, const std::string& fallback) {
    return optionalText(object, key).value_or(fallback);
}

std::optional<float> optionalNumber(const Value& object, const char* key) {
    const Value* v = member(object, key);
    // The type is checked here because asNumber() would turn a wrong type into 0, which the caller
    // could not tell from a real 0.
    if (!v || !v->IsNumber()) return std::nullopt;
    return asNumber(*v);
}

std::optional<int> optionalInteger(const Value& object, const char* key) {
    const Value* v = member(object, key);
    if (!v || !v->IsNumber()) return std::nullopt;
    return asInteger(*v);
}

std::optional<std::string> optionalText(const Value& object, const char* key) {
    const Value* v = member(object, key);
    if (!v || !v->IsString()) return std::nullopt;
    return asText(*v);
}

std::vector<int> integers(const Value& object, const char* key) {
    std::vector<int> out;
    const Value* v = member(object, key);
    if (!v || !v->IsArray()) return out;
    // An item of another type becomes 0 and is not skipped, so the others keep their positions:
    // [1, "x", 3] gives 1, 0, 3.
    for (const auto& item : v->GetArray()) out.push_back(asInteger(item));
    return out;
}

std::vector<float> numbers(const Value& object, const char* key) {
    std::vector<float> out;
    const Value* v = member(object, key);
    if (!v || !v->IsArray()) return out;
    for (const auto& item : v->GetArray()) out.push_back(asNumber(item));
    return out;
}

std::vector<const Value*> keyedRecords(const Value& object, const char* key) {
    std::vector<const Value*> out;
    const Value* records = member(object, key);
    if (!records || !records->IsObject()) return out;
    // Looks the keys up by number, so their order in the text does not matter; keys "0", "1" and
    // "3" give two records.
    for (int k = 0; k < kMostKeyedRecords; ++k) {
        const Value* record = member(*records, std::to_string(k).c_str());
        if (!record || !record->IsObject()) break;
        out.push_back(record);
    }
    return out;
}

bool parseObject(rapidjson::Document& document, const std::string& json, const std::string& what) {
    if (!stage::parseJson(json, document) || !document.IsObject()) {
        stage::logLine("%s: not a JSON object", what.c_str());
        return false;
    }
    return true;
}

}  // namespace StoryJsonReader
