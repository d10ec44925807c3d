// Typed look-ups in the story's JSON documents (page and auto-play files), one rule for all of them:
// a "number" is any JSON number used as a float, an "int" a JSON number used as a signed 32-bit
// integer (a fraction is cut off, a value beyond the range is clamped), a "text" a JSON string.
// A key that is absent, or holds a value of another type, gives the caller's default.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace StoryJsonReader {

using Value = rapidjson::Value;

// The member `key` of `object`, or null when `object` is not an object or lacks it.
const Value* member(const Value& object, const char* key);
bool has(const Value& object, const char* key);

float number(const Value& object, const char* key, float fallback = 0);
int integer(const Value& object, const char* key, int fallback = 0);
std::string text(const Value& object, const char* key, const std::string& fallback = {});

// The same, empty when the key is absent or of another type.
std::optional<float> optionalNumber(const Value& object, const char* key);
std::optional<int> optionalInteger(const Value& object, const char* key);
std::optional<std::string> optionalText(const Value& object, const char* key);

// One value taken as a number, an int or a text; the fallback for another type.
float asNumber(const Value& value, float fallback = 0);
int asInteger(const Value& value, int fallback = 0);
std::string asText(const Value& value, const std::string& fallback = {});

// The array `key` as ints (values of another type count as 0); empty when absent or not an array.
std::vector<int> integers(const Value& object, const char* key);
// The array `key` as numbers (same rule).
std::vector<float> numbers(const Value& object, const char* key);

// The entries "0", "1", ... of the object `key`, in that order, up to the first missing key or a
// value that is not an object, and never more than 100 (keys "0" to "99").
std::vector<const Value*> keyedRecords(const Value& object, const char* key);

// Parses `json` into `document`; false (with a log line naming `what`) when it is not a JSON object.
bool parseObject(rapidjson::Document& document, const std::string& json, const std::string& what);

}  // namespace StoryJsonReader
