// The guarded JSON parse: RapidJSON's iterative reader feeding the document through a filter that
// counts nesting and refuses non-finite numbers.
#include "engine/base/json_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/reader.h>

namespace stage {

namespace {

using rapidjson::SizeType;

// Passes every event on to the document, stopping the parse on what the document must not hold.
struct GuardedHandler {
    // Reads JSON text into a RapidJSON document through a handler that can end the parse early.
    // parseJson hands a GuardedParse to Document::Populate, which calls it back with the document;
    // the reader then sends its events to GuardedHandler, which checks depth and doubles and
    // passes the rest on. A failure travels back as text in `why`, and the caller's document is
    // left null.
    rapidjson::Document& out;
    const JsonOptions& options;
    int depth = 0;
    const char* refusal = nullptr;

    bool refuse(const char* why) {
        refusal = why;
        return false;
    }
    // The level is counted before the test, so with maxDepth 2 the text [[[ is refused at its
    // third bracket.
    bool open() { return ++depth <= options.maxDepth || refuse("nested too deeply"); }

    bool Null() { return out.Null(); }
    bool Bool(bool b) { return out.Bool(b); }
    bool Int(int i) { return out.Int(i); }
    bool Uint(unsigned u) { return out.Uint(u); }
    bool Int64(int64_t i) { return out.Int64(i); }
    bool Uint64(uint64_t u) { return out.Uint64(u); }
    bool Double(double d) {
        if (std::isfinite(d)) return out.Double(d);
        return options.nonFiniteAsNull ? out.Null() : refuse("a number too large");
    }
    bool RawNumber(const char* s, SizeType length, bool copy) { return out.RawNumber(s, length, copy); }
    bool String(const char* s, SizeType length, bool copy) { return out.String(s, length, copy); }
    bool Key(const char* s, SizeType length, bool copy) { return out.Key(s, length, copy); }
    bool StartObject() { return open() && out.StartObject(); }
    bool EndObject(SizeType members) { return --depth, out.EndObject(members); }
    bool StartArray() { return open() && out.StartArray(); }
    bool EndArray(SizeType elements) { return --depth, out.EndArray(elements); }
};

// Runs the reader into the document for Document::Populate, remembering why it stopped.
struct GuardedParse {
    std::string_view text;
    const JsonOptions& options;
    std::string why;

    bool operator()(rapidjson::Document& document) {
        // Bounded by length, so the view needs no terminating zero; the encoded stream over it
        // skips a UTF-8 byte order mark.
        rapidjson::MemoryStream memory(text.data(), text.size());
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(memory);
        GuardedHandler handler{document, options};
        rapidjson::Reader reader;
        if (reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler)) return true;
        // When the handler returns false the reader reports only a general termination error, so
        // the handler's own reason takes precedence.
        why = handler.refusal ? handler.refusal : rapidjson::GetParseError_En(reader.GetParseErrorCode());
        why += " at byte " + std::to_string(reader.GetErrorOffset());
        return false;
    }
};

bool isNumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The text with every number that no double can hold (1e400, a 400-digit integer) written as null.
// The reader refuses the whole text at such a number before any handler sees it, so it is caught
// here, outside strings, where only numbers hold digits.
std::string withHugeNumbersAsNull(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && isNumberCharacter(text[end])) ++end;
            std::string token(text.substr(i, end - i));
            // Number grammar reads alike in strtod's C locale, which the app never changes.
            out += std::isfinite(std::strtod(token.c_str(), nullptr)) ? token : std::string("null");
            i = end;
        } else {
            inString = c == '"';
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& document, std::string* error, const JsonOptions& options) {
    std::string guarded;
    if (options.nonFiniteAsNull) {
        guarded = withHugeNumbersAsNull(text);
        text = guarded;
    }
    GuardedParse parse{text, options, {}};
    document.SetNull();
    document.Populate(parse);
    if (!parse.why.empty()) {
        document.SetNull();
        if (error) *error = parse.why;
        return false;
    }
    return true;
}

}  // namespace stage
