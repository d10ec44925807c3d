// The real manifests: the generated tree passes the checker, generation repeats byte for byte, and the
// manifests name what the app is known to read.
#include <gtest/gtest.h>

#include <filesystem>

#include "tools/content-check/check/layout_table.h"
#include "tools/content-check/check/tree_check.h"
#include "tools/content/manifest.h"
#include "tools/content/scenario_pictures.h"
#include "tools_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every file under `root`, relative, with its bytes.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // Keyed by relative path in a sorted map, so two trees can be compared whatever order the
    // directory walk yields. Folders are passed over, so an empty one leaves no trace in the
    // snapshot.
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root))
        if (item.is_regular_file()) files[fs::relative(item.path(), root).string()] = toolstest::readFile(item.path().string());
    return files;
}

TEST(GeneratedTree, PassesTheCheckerAndRepeatsByteForByte) {
    toolstest::TempDir dir;
    std::string scenarios = std::string("--scenarios '") + CONTENT_SCENARIO_DIR + "'";
    // The build made one tree already (the assets target); a second run must give the same bytes.
    std::string first = BUILT_ASSETS_DIR;
    // Without the marker file the build's folder is not taken for a generated tree, so the test
    // makes its own first tree in the temporary folder.
    if (!fs::exists(fs::path(first) / ".contentgen")) {
        first = dir / "a";
        ASSERT_EQ(toolstest::runContentgen(CONTENT_MANIFEST_DIR, first, CONTENT_CACHE_DIR, scenarios), 0);
    }
    // The second tree goes to the temporary folder, so the build's own output is not written to.
    // Both runs share one cache folder; encoding from nothing is compared in
    // FreshlyEncodedSoundsRepeatByteForByte.
    ASSERT_EQ(toolstest::runContentgen(CONTENT_MANIFEST_DIR, dir / "b", CONTENT_CACHE_DIR, scenarios), 0);

    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    // The runs above got this folder through --scenarios, so the catalogue needs its pictures too
    // before the tree is checked against it.
    content::addScenarioPictures(catalogue, CONTENT_SCENARIO_DIR);
    EXPECT_EQ(catalogue.problems(), std::vector<std::string>{});
    for (const auto& p : contentcheck::checkTree(catalogue, dir / "b")) ADD_FAILURE() << p.path << ": " << p.message;

    auto a = snapshot(first), b = snapshot(dir / "b");
    // With equal sizes, finding each path of one tree in the other proves that both hold the same
    // set, so one loop is enough.
    ASSERT_EQ(a.size(), b.size());
    // count() comes first because b[path] would insert an empty entry for a missing path. The
    // comparison sits inside EXPECT_TRUE so that a failure names the file and does not dump its
    // bytes.
    for (const auto& [path, bytes] : a) EXPECT_TRUE(b.count(path) && b[path] == bytes) << path << " differs";
    // Two almost empty trees would also be equal; the lower bound catches a run that made far too
    // little.
    EXPECT_GT(a.size(), 400u);
}

// The artists' list of files is written from the manifests; a manifest changed without it would send
// artists to sizes and names the app no longer reads.
TEST(GeneratedTree, TheArtistsFileListIsTheOneTheManifestsGive) {
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    content::addScenarioPictures(catalogue, CONTENT_SCENARIO_DIR);
    // EXPECT_TRUE around == keeps both whole texts out of the failure output.
    EXPECT_TRUE(toolstest::readFile(ARTISTS_FILE_LIST) == contentcheck::layoutTable(catalogue))
        << "docs/art-files.md is out of date: content-check --layout docs/art-files.md writes it again";
}

TEST(GeneratedTree, FreshlyEncodedSoundsRepeatByteForByte) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/sounds.json", R"({"files": [
      {"path": "voice.mp3", "kind": "speech", "text": "Tap to jump!"},
      {"path": "ding.mp3", "kind": "effect", "tone": "ding", "seconds": 0.3},
      {"path": "loop.mp3", "kind": "music", "seconds": 3},
      {"path": "name.wav", "kind": "speech", "text": "Zova"}]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "a", dir / "cache1"), 0);
    // A cache folder of its own keeps this run from picking up sounds the first one encoded, so
    // equal bytes come from encoding twice.
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "b", dir / "cache2"), 0);
    auto a = snapshot(dir / "a"), b = snapshot(dir / "b");
    ASSERT_EQ(a.size(), 5u);  // the four sounds and the folder's contentgen marker
    EXPECT_EQ(a, b);
}

TEST(GeneratedTree, RerunRemovesFilesNoManifestNamesAnyMore) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/one.json", R"({"files": [{"path": "a.png", "kind": "picture", "size": [20, 20]}]})");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "out", ""), 0);
    // Planted after the first run, when the folder is already the generator's own. A file that was
    // there before the first run is kept instead, as ForeignFolderKeepsItsFiles shows.
    toolstest::writeFile(dir / "out/old/stale.png", "left over");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "out", ""), 0);
    EXPECT_TRUE(fs::exists(dir / "out/a.png"));
    EXPECT_FALSE(fs::exists(dir / "out/old/stale.png"));
}

TEST(GeneratedTree, ForeignFolderKeepsItsFiles) {
    toolstest::TempDir dir;
    toolstest::writeFile(dir / "m/one.json", R"({"files": [{"path": "a.png", "kind": "picture", "size": [20, 20]}]})");
    toolstest::writeFile(dir / "home/notes.txt", "precious");
    ASSERT_EQ(toolstest::runContentgen(dir / "m", dir / "home", ""), 0);
    EXPECT_TRUE(fs::exists(dir / "home/a.png"));
    EXPECT_EQ(toolstest::readFile(dir / "home/notes.txt"), "precious");
}

TEST(GeneratedTree, ManifestPathsCannotLeaveTheTree) {
    content::Catalogue catalogue;
    // Joined to its folder the first path is game0_0_en/../../outside.png: one step up cancels the
    // folder and the second leaves the root. The other path begins with a slash. Both must be
    // reported and neither may become an entry.
    catalogue.loadText("evil", R"({"folder": "game0_0_en/", "files": [{"path": "../../outside.png", "kind": "picture"},
                                                                   {"path": "//etc/x.png", "kind": "picture"}]})");
    EXPECT_EQ(catalogue.entries().size(), 0u);
    EXPECT_EQ(catalogue.problems().size(), 2u);
}

TEST(GeneratedTree, BrokenManifestFailsTheRunWithoutWriting) {
    toolstest::TempDir dir;
    // The path is a usable one and only the kind is misspelt, so a.png would appear if the run
    // wrote files before it had judged the manifest.
    toolstest::writeFile(dir / "m/bad.json", R"({"files": [{"path": "a.png", "kind": "pictur"}]})");
    EXPECT_NE(toolstest::runContentgen(dir / "m", dir / "out", ""), 0);
    EXPECT_FALSE(fs::exists(dir / "out/a.png"));
}

TEST(Manifests, NameTheFilesTheAppReads) {
    content::Catalogue catalogue;
    ASSERT_TRUE(catalogue.loadDirectory(CONTENT_MANIFEST_DIR));
    const char* names[] = {"main.jpg", "title.mp3", "english_back.jpg", "english_f.png", "data_main.plist",
                           "english_a", "english_e", "back.mp3", "strings_game_en.xml", "img_box.plist",
                           "img_effect.plist", "img_icon.plist", "data_game.plist", "myfont.ttf",
                           "common/font/marlu.ttf", "face0_0.png", "face0_4.png", "face9_0.png",
                           "sound/game_base_1.mp3", "sound/ui_base_5.mp3", "sound/music.mp3",
                           "image/toast/background.png", "common/img/popup/network/popup_back_3.png",
                           "common/img/popup/privacy/popup_en.png", "story0_0_en/story1_data.json", "music/1.mp3",
                           "rain.png", "snow.png", "dark_back.png", "fairy_tutorial_en.png", "name0_0.wav"};
    for (const char* n : names) EXPECT_NE(catalogue.find(n), nullptr) << n;
    // Ten games times seven files, from game0_0_en/title.mp3 to game0_9_en/voice.mp3, make 70
    // paths.
    for (int game = 0; game < 10; ++game)
        for (const char* f : {"title.mp3", "op.jpg", "ed.jpg", "narr_op.mp3", "narr_ed.mp3", "strings.json", "voice.mp3"}) {
            std::string path = "game0_" + std::to_string(game) + "_en/" + f;
            EXPECT_NE(catalogue.find(path), nullptr) << path;
        }
}

}  // namespace
