// The language the texts are shown in. Texts that differ by language choose between a Korean and an
// English literal by the stored integer "is_korean" (1 = Korean), which the logo sets to 0 at every
// start; the content folders and catalogues carry the suffix "_en".
#pragma once

#include <string>

class AppLanguage {
public:
    static constexpr const char* kSettingsKey = "is_korean";
    // Appended to content folder and catalogue names ("strings_game%s.xml").
    static constexpr const char* kContentSuffix = "_en";

    // True when the stored "is_korean" is 1; `absent` is the answer when it was never stored.
    static bool isKorean(int absent = 0);
    // "korean" when the stored "is_korean" is 1 (1 when absent), else "english": the form the
    // server and the policy pages are told.
    static std::string name();
};
