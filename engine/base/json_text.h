// One way in for every JSON text the app and its tools read (settings, the server's start-up reply,
// game and story texts, manifests, scenario files): parsed without recursion, refused when nested
// deeper than any real file or when a number is too large to be finite, so no input can exhaust
// the stack or smuggle an infinity into a value that is later written back.
#pragma once

#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace stage {

// Deeper than any file of ours nests (skeletons and story pages reach about ten levels).
constexpr int kMaxJsonDepth = 128;

struct JsonOptions {
    int maxDepth = kMaxJsonDepth;
    // A number beyond the range of a double (1.8e308, 1e400) becomes null instead of refusing the
    // whole text (the settings file keeps its other values that way).
    bool nonFiniteAsNull = false;
};

// Parses `text` into `document`; false with `error` (when given) on text that is not JSON, nests
// deeper than `options.maxDepth` arrays and objects, or holds a number beyond the range of a double.
bool parseJson(std::string_view text, rapidjson::Document& document, std::string* error = nullptr,
               const JsonOptions& options = {});

}  // namespace stage
