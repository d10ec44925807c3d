// A value of an XML property list (dict, array, string, number, bool), read leniently: numbers may be
// written as integer, real or numeric string; booleans as true/false, "true"/"yes" or 1. Private to the
// asset loaders.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace stage::detail {

class PlistValue {
public:
    enum class Kind { None, Dict, Array, String, Number, Bool };

    // Parses property-list XML; a None value and `error` set when it is not one.
    static PlistValue parse(const std::string& text, std::string& error);

    Kind kind() const { return kind_; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }

    // Member `key` of a dict, or null.
    const PlistValue* find(const std::string& key) const;
    const std::map<std::string, PlistValue>& members() const { return dict_; }
    const std::vector<PlistValue>& items() const { return array_; }
    // The text of a string (numbers and bools give "").
    const std::string& text() const { return text_; }
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    // Numbers of a geometry string "{{x,y},{w,h}}" in order.
    std::vector<double> numbers() const;

    // Member helpers: `fallback` when the key is absent; nullopt when present but unreadable.
    std::optional<double> numberAt(const std::string& key, double fallback) const;
    bool boolAt(const std::string& key, bool fallback) const;
    std::string stringAt(const std::string& key) const;

private:
    friend struct PlistReader;
    Kind kind_ = Kind::None;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
    std::string text_;
    double number_ = 0;
    bool bool_ = false;
};

// Numbers in a geometry string ("{{16, 1}, {192, 203}}"), braces, commas and spaces ignored.
std::vector<double> parseGeometryNumbers(const std::string& text);

}  // namespace stage::detail
