/*
 * An XML property list becomes a tree of PlistValue nodes: parse finds the top element and
 * PlistReader::read descends from it, setting each node's kind and the field that goes with it.
 * The accessors then convert on demand, so a number written as a string can still be read as one.
 * Elements that cannot be understood stay in the tree as nodes without a kind, and the accessors
 * report them as having no value.
 */
#include "engine/assets/plist_value.h"

#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace stage::detail {

namespace {

// The whole text must be one number apart from surrounding whitespace: " 12 " gives 12, while
// "12px" and blank text give nullopt.
std::optional<double> parseNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    if (!*begin) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (end == begin || (end && *end)) return std::nullopt;
    return value;
}

}  // namespace

struct PlistReader {
    static PlistValue read(const pugi::xml_node& node, int depth) {
        PlistValue value;
        // Deeply nested files are not sheets; refuse them instead of recursing without end.
        if (depth > 64) return value;
        std::string name = node.name();
        if (name == "dict") {
            value.kind_ = PlistValue::Kind::Dict;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Everything before a key is passed over, including a value element that has no
                // key of its own.
                if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) continue;
                // The value is the next element after the key, whatever text lies between them.
                pugi::xml_node item = child.next_sibling();
                while (item && item.type() != pugi::node_element) item = item.next_sibling();
                // A key without a value ends the dictionary; the entries read so far are kept.
                if (!item) break;
                // When a key occurs twice, the later value replaces the earlier one.
                value.dict_[child.text().get()] = read(item, depth + 1);
                // Continuing from the value keeps it from being examined as a key itself.
                child = item;
            }
        } else if (name == "array") {
            value.kind_ = PlistValue::Kind::Array;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Unreadable elements are stored too, so an index still matches the element's
                // position in the file.
                if (child.type() == pugi::node_element) value.array_.push_back(read(child, depth + 1));
            }
        } else if (name == "string" || name == "key") {
            value.kind_ = PlistValue::Kind::String;
            value.text_ = node.text().get();
        } else if (name == "integer" || name == "real") {
            auto number = parseNumber(node.text().get());
            // Text that is not a number leaves the node without a kind instead of turning into 0.
            if (number) {
                value.kind_ = PlistValue::Kind::Number;
                value.number_ = *number;
            }
        } else if (name == "true" || name == "false") {
            value.kind_ = PlistValue::Kind::Bool;
            value.bool_ = name == "true";
        }
        return value;
    }
};

// error is written only on failure and never cleared, so it must come in empty if the caller uses
// it to detect one.
PlistValue PlistValue::parse(const std::string& text, std::string& error) {
    // Binary lists are caught first, to give a clearer reason than an XML parse error.
    if (text.rfind("bplist00", 0) == 0) {
        error = "binary property lists are not supported";
        return {};
    }
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        error = result.description();
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    // A file without the plist wrapper is accepted, its outermost element being taken as the
    // value.
    pugi::xml_node top = root ? root.first_child() : doc.document_element();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) {
        error = "no property list inside";
        return {};
    }
    PlistValue value = PlistReader::read(top, 0);
    if (value.kind() == Kind::None) error = "unreadable top value";
    return value;
}

// The pointer refers to the entry inside this value and must not outlive it. A value that is not a
// dictionary has no entries, so it gives null.
const PlistValue* PlistValue::find(const std::string& key) const {
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

std::optional<double> PlistValue::number() const {
    switch (kind_) {
        case Kind::Number: return number_;
        case Kind::String: return parseNumber(text_);
        case Kind::Bool: return bool_ ? 1.0 : 0.0;
        default: return std::nullopt;
    }
}

std::optional<bool> PlistValue::boolean() const {
    switch (kind_) {
        case Kind::Bool: return bool_;
        // A number is true whenever it is not 0, but among strings only the spellings below count:
        // the number 2 is true, the string "2" is nullopt.
        case Kind::Number: return number_ != 0;
        case Kind::String:
            if (text_ == "true" || text_ == "YES" || text_ == "yes" || text_ == "1") return true;
            if (text_ == "false" || text_ == "NO" || text_ == "no" || text_ == "0") return false;
            return std::nullopt;
        default: return std::nullopt;
    }
}

std::vector<double> PlistValue::numbers() const { return kind_ == Kind::String ? parseGeometryNumbers(text_) : std::vector<double>{}; }

std::optional<double> PlistValue::numberAt(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    // A missing key gives the fallback, but a key whose value is not a number gives nullopt, so
    // the caller can tell bad data from absent data.
    return v ? v->number() : std::optional<double>(fallback);
}

bool PlistValue::boolAt(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    // Here, unlike in numberAt, an unreadable value also gives the fallback.
    return v ? v->boolean().value_or(fallback) : fallback;
}

std::string PlistValue::stringAt(const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? v->text() : "";
}

// Collects the numbers in order and ignores the nesting: "{{2,3},{10,20}}" gives 2, 3, 10, 20.
// Braces are not matched, and both empty and unreadable text give an empty list, so callers must
// check the count.
std::vector<double> parseGeometryNumbers(const std::string& text) {
    std::vector<double> out;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            double value = std::strtod(p, &end);
            // A lone sign or dot is no number and strtod does not move; stepping over it keeps the
            // loop from running for ever.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(value);
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
        } else {
            // Anything else makes the string unreadable as geometry.
            return {};
        }
    }
    return out;
}

}  // namespace stage::detail
