// An art folder over a generated tree: what each file replaces, pictures held to the placeholder's
// size, misspelt names found with the name meant, working files left alone; and the generator never
// writes into the project's art folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/content-check/check/art_report.h"
#include "tools/content-check/check/layout_table.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/canvas.h"
#include "tools/content/manifest.h"
#include "tools_fixture.h"

namespace {

using toolstest::writeFile;

// Sizes here are the ones the tests expect back in reports. Only kid.png states an anchor, so
// bg.jpg and star.png also show what is reported without one: centre. The leading slash takes the
// strings file out of "folder", which is why reports call it strings_game_en.xml with no
// game0_0_en/ before it.
const char* kManifest = R"({
  "covers": "a scene with a background, a standing figure and a sheet",
  "folder": "game0_0_en/",
  "files": [
    {"path": "bg.jpg", "kind": "picture", "size": [320, 200], "look": "scene"},
    {"path": "kid.png", "kind": "picture", "size": [60, 90], "look": "character", "symbol": "kid", "anchor": [0.5, 0]},
    {"path": "data_item.plist", "kind": "sheet", "format": 2, "frames": [
      {"name": "star.png", "size": [40, 40], "look": "object", "symbol": "star"}
    ]},
    {"path": "/strings_game_en.xml", "kind": "strings", "entries": {"yes": "Yes"}}
  ]
})";

// Each test gets its own temporary directory holding manifests, the tree generated from them and
// an art folder that starts empty, so a test adds just the files it is about.
class ArtFolder : public ::testing::Test {
protected:
    // The order matters: the manifest must be on disk before the generator and the catalogue read
    // it. A failed assertion here keeps the test body from running on a half-built tree.
    void SetUp() override {
        writeFile(dir / "manifests/small.json", kManifest);
        ASSERT_EQ(toolstest::runContentgen(dir / "manifests", dir / "assets", CONTENT_CACHE_DIR), 0);
        ASSERT_TRUE(catalogue.loadDirectory(dir / "manifests"));
        std::filesystem::create_directories(art());
    }
    std::string art() const { return dir / "art"; }
    // Writes a plain one-colour picture, since only its name and size count here. The last four
    // characters choose the encoder: "kid.PNG.png" is saved as PNG, and a name without ".png" at
    // its end as JPEG. The length test comes first because substr would throw on a name shorter
    // than four characters.
    void picture(const std::string& rel, int w, int h) {
        std::filesystem::create_directories(std::filesystem::path(art() + "/" + rel).parent_path());
        content::Canvas canvas(w, h, {40, 120, 200, 255});
        ASSERT_TRUE(rel.size() > 4 && rel.substr(rel.size() - 4) == ".png" ? canvas.savePng(art() + "/" + rel)
                                                                              : canvas.saveJpg(art() + "/" + rel));
    }
    // Flattens problems to "path: message", so one comparison covers paths, wording, count and
    // order.
    static std::vector<std::string> lines(const std::vector<contentcheck::Problem>& problems) {
        std::vector<std::string> out;
        for (const auto& p : problems) out.push_back(p.path + ": " + p.message);
        return out;
    }
    // Checks the generated tree with the art laid over it. Files the art folder lacks are no
    // problem: the first test supplies no sheet and still expects an empty list.
    std::vector<std::string> treeProblems() const {
        contentcheck::TreeScope scope;
        scope.overlay = art();
        return lines(contentcheck::checkTree(catalogue, dir / "assets", scope));
    }

    toolstest::TempDir dir;
    content::Catalogue catalogue;
};

TEST_F(ArtFolder, ReplacedPicturesAreNamedWithTheSizeAndAnchorTheSceneGivesThem) {
    picture("game0_0_en/bg.jpg", 320, 200);
    picture("game0_0_en/kid.png", 60, 90);
    writeFile(art() + "/strings_game_en.xml", "<dict><key>yes</key><string>Oui</string></dict>");
    EXPECT_EQ(treeProblems(), std::vector<std::string>{});
    auto review = contentcheck::reviewArtFolder(catalogue, dir / "assets", art());
    EXPECT_EQ(lines(review.replaced), (std::vector<std::string>{
                                          "game0_0_en/bg.jpg: replaces the placeholder (picture 320x200, anchor centre)",
                                          "game0_0_en/kid.png: replaces the placeholder (picture 60x90, anchor bottom centre)",
                                          "strings_game_en.xml: replaces the placeholder (strings)",
                                      }));
    EXPECT_TRUE(review.unread.empty());
}

TEST_F(ArtFolder, APictureOfAnotherSizeIsWrongEvenWhereAPlaceholderMayVary) {
    // 300 x 200 would pass for a generated tree (about the size); art must match what the scene lays out.
    picture("game0_0_en/bg.jpg", 300, 200);
    EXPECT_EQ(treeProblems(),
              std::vector<std::string>{"game0_0_en/bg.jpg: wrong size: 300x200, the scene is laid out for 320x200"});
    // Without the overlay the same tree passes, so the complaint above comes from the art file
    // alone.
    contentcheck::TreeScope noArt;
    EXPECT_EQ(lines(contentcheck::checkTree(catalogue, dir / "assets", noArt)), std::vector<std::string>{});
}

// Three kinds of slip are covered: an extra letter, a doubled extension, and the right file name
// in the wrong folder.
TEST_F(ArtFolder, MisspeltNamesAreReadByNothingAndWorkingFilesAreLeftAlone) {
    picture("game0_0_en/bgg.jpg", 320, 200);
    picture("game0_0_en/kid.PNG.png", 60, 90);
    picture("game1_0_en/bg.jpg", 320, 200);
    writeFile(art() + "/game0_0_en/kid.psd", "layers");
    writeFile(art() + "/.thumbnails/kid.png", "a desktop's cache");
    auto review = contentcheck::reviewArtFolder(catalogue, dir / "assets", art());
    EXPECT_EQ(lines(review.unread), (std::vector<std::string>{
                                        "game0_0_en/bgg.jpg: nothing reads this file (did you mean game0_0_en/bg.jpg?)",
                                        "game0_0_en/kid.PNG.png: nothing reads this file (did you mean game0_0_en/kid.png?)",
                                        "game1_0_en/bg.jpg: nothing reads this file (did you mean game0_0_en/bg.jpg?)",
                                    }));
    // The picture under .thumbnails is in none of the three lists, while the .psd is at least
    // mentioned as ignored.
    EXPECT_EQ(lines(review.ignored),
              std::vector<std::string>{"game0_0_en/kid.psd: not a file type the app reads (kept as the artist's own)"});
    EXPECT_TRUE(review.replaced.empty());
}

// Looks for pieces of rows, so other columns and the row order may change freely. Strings have
// neither size nor anchor, hence the two empty cells before the key count.
TEST_F(ArtFolder, TheLayoutTableGivesEachFileItsSizeAndAnchorAndEachSheetItsFrames) {
    std::string table = contentcheck::layoutTable(catalogue);
    EXPECT_NE(table.find("| `game0_0_en/kid.png` | picture | 60x90 | bottom centre |"), std::string::npos) << table;
    EXPECT_NE(table.find("| `game0_0_en/bg.jpg` | picture | 320x200 | centre |"), std::string::npos) << table;
    EXPECT_NE(table.find("| `game0_0_en/data_item.plist` | sheet |"), std::string::npos) << table;
    EXPECT_NE(table.find("frame `star.png` | frame | 40x40 | centre |"), std::string::npos) << table;
    EXPECT_NE(table.find("| `strings_game_en.xml` | strings |  |  | 1 key |"), std::string::npos) << table;
}

// Anchors are fractions with y growing upwards, so (0.5, 0) is bottom centre. A point without a
// name, such as (0.8, 0), is given as numbers.
TEST(ArtFolderNames, AnchorsReadAsAnArtistSaysThem) {
    const std::vector<std::tuple<float, float, std::string>> cases = {
        {0.5f, 0.5f, "centre"}, {0.5f, 0, "bottom centre"}, {0, 0, "bottom left"}, {0.5f, 1, "top centre"},
        {1, 0, "bottom right"}, {0, 0.5f, "left middle"}, {0.8f, 0, "(0.8, 0)"},
    };
    for (const auto& [x, y, text] : cases) EXPECT_EQ(contentcheck::describeAnchor(x, y), text) << x << "," << y;
    EXPECT_EQ(contentcheck::closestName("car.png", {"cat.png", "dog.png"}), "cat.png");
    // A name too far from every candidate gets an empty string, not the least bad match.
    EXPECT_EQ(contentcheck::closestName("elephant.png", {"cat.png", "dog.png"}), "");
}

TEST(ArtFolderGuard, TheGeneratorNeverWritesIntoTheProjectsArtFolder) {
    toolstest::TempDir dir;
    writeFile(dir / "manifests/small.json", kManifest);
    std::string inside = std::string(CONTENT_ART_DIR) + "/generated-by-a-test";
    // Exit code 2 is the refusal; a successful run, as in the fixture, gives 0.
    EXPECT_EQ(toolstest::runContentgen(dir / "manifests", inside, ""), 2);
    EXPECT_FALSE(std::filesystem::exists(inside));
    // The checks above are EXPECTs, so this clean-up runs even when they fail and leaves no
    // generated files in the project. The error_code overload reports trouble without throwing,
    // and a missing folder is not an error.
    std::error_code ignored;
    std::filesystem::remove_all(inside, ignored);
}

}  // namespace
