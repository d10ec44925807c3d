// String tables: pairs are taken by position after the first "key", as the shipped tables expect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/shell/StringTable.h"

namespace {

// The name becomes part of the test's name in the instantiation below, so it must be unique and
// made of letters, digits and underscores.
struct PairingCase {
    const char* name;
    const char* xml;
    // Need not list everything the table holds, since an entry left out here still shows up in
    // size.
    std::vector<std::pair<std::string, std::string>> expected;  // key -> text
    // Counts distinct keys, not pairs: later_pair_wins reads two pairs for "yes" and expects 1.
    size_t size;
};

class StringTablePairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(StringTablePairing, ReadsTheTextsTheTableHolds) {
    const PairingCase& c = GetParam();
    StringTable table = StringTable::parse(c.xml);
    EXPECT_EQ(table.size(), c.size);
    for (const auto& [key, text] : c.expected) {
        // get gives an empty text both for a missing key and for a key without a value, so only
        // has tells the two apart; the stray-element case needs this for "No".
        EXPECT_TRUE(table.has(key)) << "key \"" << key << "\"";
        EXPECT_EQ(table.get(key), text) << "key \"" << key << "\"";
    }
}

// Beside plain tables, these pin down what odd input gives: a shifted pairing keeps its shifted
// entries, while a wrong root, broken XML or empty text gives a table of size 0 instead of a
// failure.
const PairingCase kCases[] = {
    {"key_string_pairs",
     "<dict><key>yes</key><string>Yes</string><key>no</key><string>No</string>"
     "<key>finish</key><string>Do you want to quit?</string></dict>",
     {{"yes", "Yes"}, {"no", "No"}, {"finish", "Do you want to quit?"}},
     3},
    {"value_element_of_any_name",
     "<dict><key>yes</key><text>Yes</text><key>count</key><integer>3</integer></dict>",
     {{"yes", "Yes"}, {"count", "3"}},
     2},
    {"stray_element_shifts_the_pairing",
     "<dict><key>yes</key><string>Yes</string><note>x</note><key>no</key><string>No</string></dict>",
     // <note> becomes a key, <key>no</key> its value, and <string>No</string> the next key (no value).
     {{"yes", "Yes"}, {"x", "no"}, {"No", ""}},
     3},
    {"empty_key_maps_the_empty_key",
     "<dict><key></key><string>blank</string><key>yes</key><string>Yes</string></dict>",
     {{"", "blank"}, {"yes", "Yes"}},
     2},
    {"later_pair_wins",
     "<dict><key>yes</key><string>Yes</string><key>yes</key><string>Okay</string></dict>",
     {{"yes", "Okay"}},
     1},
    {"pairing_starts_at_the_first_key",
     "<dict><string>lost</string><key>yes</key><string>Yes</string></dict>",
     {{"yes", "Yes"}},
     1},
    {"escapes_cdata_and_korean",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dict><key>a&amp;b</key><string><![CDATA[<ok>]]></string>"
     "<key>yes</key><string>네</string></dict>",
     {{"a&b", "<ok>"}, {"yes", "네"}},
     2},
    {"key_without_value_maps_to_empty", "<dict><key>yes</key></dict>", {{"yes", ""}}, 1},
    {"root_not_dict_is_empty", "<plist><key>yes</key><string>Yes</string></plist>", {}, 0},
    {"broken_xml_is_empty", "<dict><key>yes</key><string>Yes</dict>", {}, 0},
    {"empty_text_is_empty", "", {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, StringTablePairing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Asking for an absent key is allowed and gives an empty text, so a caller that must know whether
// the key exists has to ask has.
TEST(StringTable, MissingKeyGivesNoText) {
    StringTable table = StringTable::parse("<dict><key>yes</key><string>Yes</string></dict>");
    EXPECT_FALSE(table.has("finish"));
    EXPECT_EQ(table.get("finish"), "");
}

// The suffix goes in just before ".xml" and brings its own underscore, so an empty one leaves the
// plain name.
TEST(StringTable, GameTableNameCarriesTheLanguageSuffix) {
    EXPECT_EQ(StringTable::gameTableName("_en"), "strings_game_en.xml");
    EXPECT_EQ(StringTable::gameTableName(""), "strings_game.xml");
}

}  // namespace
