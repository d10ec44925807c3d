// The guarded JSON parse: RapidJSON's iterative reader feeding the document through a filter that
// counts nesting and refuses non-finite numbers.
#include "engine/base/json_text.h"

#include <cmath>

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

}  // namespace

bool parseJson(std::string_view text, rapidjson::Document& document, std::string* error, const JsonOptions& options) {
    GuardedParse parse{text, options, {}};
    // Clears earlier content first, as Populate assigns the document only when the generator
    // returns true.
    document.SetNull();
    document.Populate(parse);
    // Populate does not pass on the generator's result, so a non-empty reason serves as the
    // failure flag. A failed parse appends its byte offset, so its reason is never empty.
    if (!parse.why.empty()) {
        document.SetNull();
        if (error) *error = parse.why;
        return false;
    }
    return true;
}

}  // namespace stage
