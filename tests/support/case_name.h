// Readable, stable names for the cases of parametrised suites (ctest lists them by these names).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// A description as a test name: its words run together, each capitalised; letters and digits only.
inline std::string caseName(std::string_view description) {
    std::string name;
    bool wordStart = true;
    for (char c : description) {
        const auto ch = static_cast<unsigned char>(c);
        if (!std::isalnum(ch)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(ch)) : c;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// Names each case by its `name` field.
struct ByCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.name);
    }
};

}  // namespace testing_support
