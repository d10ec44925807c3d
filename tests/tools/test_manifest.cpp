// Manifests: placeholder expansion, ranges and picks, folders, and the faults a manifest can have.
#include <gtest/gtest.h>

#include <set>

#include "tools/content/manifest.h"
#include "tools/content/painter.h"

namespace {

TEST(ManifestPlaceholders, ExpandEveryForm) {
    // `i` and `j` are the two counters a pattern can use. Rows that do not mention `j` pass 0 for
    // it.
    struct Case {
        const char* pattern;
        int i, j;
        const char* expected;
    } cases[] = {
        {"card_{i}.mp3", 7, 0, "card_7.mp3"},
        {"english_g_{i+1}.png", 2, 0, "english_g_3.png"},
        {"{i-1}", 0, 0, "-1"},
        {"{i:02}.png", 3, 0, "03.png"},
        {"{i+1:02}_1.png", 9, 0, "10_1.png"},
        {"game_classic_{i*2+1}.mp3", 5, 0, "game_classic_11.mp3"},
        {"{letter}.png", 25, 0, "z.png"},
        {"{LETTER}!", 0, 0, "A!"},
        {"ch{i:02}-{j}.png", 6, 5, "ch06-5.png"},
        {"keep {braces} and {i", 1, 0, "keep {braces} and {i"},
        {"{letter}", 26, 0, "{letter}"},
    };
    // Padding is a minimum width: `{i+1:02}` gives 10 for i = 9, while `{i:02}` gives 03 for i =
    // 3. Letters run from index 0 to 25, so index 26 leaves `{letter}` in the text unchanged, as
    // happens with unknown words in braces and an unclosed brace.
    for (const auto& c : cases) EXPECT_EQ(content::expandPlaceholders(c.pattern, c.i, c.j), c.expected) << c.pattern;
}

TEST(ManifestCatalogue, ExpandsRangesEachListsPicksAndFolders) {
    content::Catalogue catalogue;
    // Ranges include both ends, so [0, 2] makes three cards. `pick` goes round its list by
    // position, which gives one, two, one. `each` takes its values as listed, here 10 and 2.
    ASSERT_TRUE(catalogue.loadText("game", R"({
      "folder": "game0_3_en/", "theme": "rabbit",
      "files": [
        {"path": "card_{i}.mp3", "kind": "speech", "range": [0, 2], "pick": {"text": ["one", "two"]}},
        {"path": "1_{i}.png", "kind": "picture", "each": [10, 2]},
        {"path": "/sound/shared.mp3", "kind": "effect"},
        {"path": "data_item.plist", "kind": "sheet", "frames": [{"name": "{i:02}-{j}.png", "range": [1, 2], "range2": [1, 2]}]}
      ]})"));
    // This stops the test before the lookups below, some of which use the result of `find` without
    // checking it for null.
    ASSERT_TRUE(catalogue.problems().empty());
    const content::Entry* second = catalogue.find("game0_3_en/card_1.mp3");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text("text"), "two");
    EXPECT_EQ(catalogue.find("game0_3_en/card_2.mp3")->text("text"), "one");
    // The theme stands beside `files`, not in the entry, so this shows that manifest-wide fields
    // reach the entries.
    EXPECT_EQ(second->text("theme"), "rabbit");
    EXPECT_NE(catalogue.find("game0_3_en/1_10.png"), nullptr);
    EXPECT_NE(catalogue.find("game0_3_en/1_2.png"), nullptr);
    // A leading slash puts the file at the root of the tree instead of under the manifest's
    // folder.
    EXPECT_NE(catalogue.find("sound/shared.mp3"), nullptr);
    const content::Json* frames = catalogue.find("game0_3_en/data_item.plist")->member("frames");
    // Two ranges in one frame combine as a product: 2 by 2 gives four frames, and the last has
    // both counters at their ends.
    ASSERT_EQ(frames->Size(), 4u);
    EXPECT_STREQ((*frames)[3]["name"].GetString(), "02-2.png");
    // Three cards, two pictures, one shared sound and one sheet make seven. The frames of a sheet
    // are not entries of their own.
    EXPECT_EQ(catalogue.entries().size(), 7u);
}

TEST(ManifestCatalogue, ReportsBrokenManifestsUnknownKindsAndConflicts) {
    content::Catalogue catalogue;
    EXPECT_FALSE(catalogue.loadText("broken", "{\"files\": [}"));
    EXPECT_FALSE(catalogue.loadText("shapeless", "[1, 2]"));
    // Only the second entry is faulty. x.png beside it is still taken in, and the conflict with
    // manifest b below depends on that.
    catalogue.loadText("a", R"({"files": [{"path": "x.png", "kind": "picture", "size": [10, 10]},
                                          {"path": "y.bin", "kind": "blob"}]})");
    catalogue.loadText("b", R"({"files": [{"path": "x.png", "kind": "picture", "size": [20, 10]}]})");
    // This repeats a's entry exactly, so it must add no problem. The count of four below would
    // show one.
    catalogue.loadText("c", R"({"files": [{"path": "x.png", "kind": "picture", "size": [10, 10]}]})");
    const auto& p = catalogue.problems();
    // The problems come in load order: broken, shapeless, the unknown kind in a, the conflict in
    // b. The count is asserted first because the lines after it index up to p[3].
    ASSERT_EQ(p.size(), 4u);
    EXPECT_NE(p[0].find("broken JSON"), std::string::npos);
    EXPECT_NE(p[1].find("\"files\""), std::string::npos);
    EXPECT_NE(p[2].find("unknown kind \"blob\""), std::string::npos);
    EXPECT_NE(p[3].find("x.png differs from its entry in a"), std::string::npos);
    // An identical duplicate is fine and the first entry stays.
    EXPECT_EQ(catalogue.find("x.png")->manifest, "a");
}

}  // namespace

namespace {

// Every name the painter claims to know draws something of its own, not the fallback.
TEST(Painter, KnownSymbolsDrawTheirOwnPicture) {
    // The lambda returns a copy of the pixels, so nothing refers to the canvas once it is gone.
    // Size, place and colour are the same in each call, so a difference can only come from the
    // symbol.
    auto drawn = [](const std::string& symbol) {
        content::Canvas c(64, 64);
        content::drawSymbol(c, symbol, 32, 32, 56, {77, 171, 247, 255});
        return c.pixels();
    };
    auto fallback = drawn("no-such-symbol");
    for (const char* s : {"star", "home", "cancel", "option", "sound_on", "sound_off", "wifi", "tools", "privacy", "check",
                          "check_on", "youtube", "arrow", "car", "plane", "fish", "whale", "cloud", "storm", "fruit",
                          "cookie", "pan", "drop", "ball", "wand", "hurdle", "note", "drum", "rabbit", "hammer", "basket",
                          "rocket", "float", "smoke", "flame", "spark", "rainbow", "snow", "shadow", "bubble", "hand",
                          "book", "gift", "flower", "tree", "moon", "sun", "ad", "pot", "search", "kid", "bear", "cat",
                          "magician", "shield", "pause", "heart", "house"}) {
        // Both checks are needed. A name that is listed but has no drawing passes this one and
        // fails the next, and a drawing whose name is not listed does the reverse.
        EXPECT_TRUE(content::isKnownSymbol(s)) << s;
        EXPECT_NE(drawn(s), fallback) << s << " draws the fallback";
    }
    EXPECT_FALSE(content::isKnownSymbol("no-such-symbol"));
}

// A manifest naming a look or symbol the painter lacks would quietly get a plain placeholder.
TEST(Manifests, UseOnlyLooksAndSymbolsThePainterKnows) {
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    // One check serves whole pictures and the frames of a sheet, since both carry `look` and
    // `symbol` in the same form.
    auto checkLook = [](const std::string& where, const content::Json& fields) {
        if (fields.HasMember("look") && fields["look"].IsString()) {
            EXPECT_TRUE(content::isKnownLook(fields["look"].GetString())) << where << ": look " << fields["look"].GetString();
        }
        if (!fields.HasMember("symbol") || !fields["symbol"].IsString()) return;
        // A picture that gives a symbol but no look counts as "object", so its symbol is checked
        // against the painter's list below.
        std::string look = fields.HasMember("look") ? fields["look"].GetString() : "object", symbol = fields["symbol"].GetString();
        // Bars and characters read the symbol as a variant: frame or fill, and the kind of figure.
        if (look == "bar") {
            EXPECT_TRUE(symbol == "frame" || symbol == "fill") << where << ": bar " << symbol;
        } else if (look == "character") {
            // The figures are listed here and not asked of the painter, so a manifest that uses a
            // new figure needs it added to this set as well.
            EXPECT_TRUE(std::set<std::string>({"bear", "cat", "bunny", "rabbit", "fox", "kid", "magician", "dog", "frog"}).count(symbol))
                << where << ": figure " << symbol;
        } else {
            EXPECT_TRUE(content::isKnownSymbol(symbol)) << where << ": symbol " << symbol;
        }
    };
    for (const auto& e : catalogue.entries()) {
        // Other kinds may use `symbol` too, but they are not checked here.
        if (e.kind != "picture" && e.kind != "sheet") continue;
        checkLook(e.path, *e.fields);
        // Frames are already expanded when the catalogue hands them out, so each one has its final
        // name for the message.
        if (const content::Json* frames = e.member("frames"); frames && frames->IsArray())
            for (const auto& f : frames->GetArray()) checkLook(e.path + " " + f["name"].GetString(), f);
    }
}

}  // namespace
