// The story check on a small generated story: the tree passes, and each way a page file can name
// something the tree lacks is reported against that page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tools/content-check/check/tree_check.h"
#include "tools/content/manifest.h"
#include "tools_fixture.h"

namespace {

using toolstest::writeFile;

// Each reference in these pages resolves, which gives the tests a sound start. Page 1 has `text1`
// and therefore needs narr1_0.mp3. Page 2 has no text, so it needs no narration until a test gives
// it some. The empty drag effect names no sound.
const char* kStory = R"({
  "covers": "a two-page story",
  "folder": "story0_7_en/",
  "theme": "story",
  "files": [
    {"path": "story1_data.json", "kind": "json", "content": {"total": 2, "music": 1, "narrTime": 1, "text1": "Hi.",
      "back": "back.jpg", "effect": "amb", "char": {"0": {"name": "hero", "first": "a", "second": "a"}}}},
    {"path": "story2_data.json", "kind": "json", "content": {"total": 2, "music": 1, "narrTime": 1, "back": "back.jpg",
      "sprite": {"0": {"name": "ball.png", "drag": {"effect": "", "target": -1, "special": 2}}}}},
    {"path": "back.jpg", "kind": "picture", "size": [64, 40], "look": "scene"},
    {"path": "ball.png", "kind": "picture", "size": [16, 16], "symbol": "ball"},
    {"path": "hero", "kind": "skeleton", "symbol": "bear", "height": 60, "animations": {"a": "idle"}},
    {"path": "hero.mp3", "kind": "effect", "tone": "pop", "seconds": 0.2},
    {"path": "amb.mp3", "kind": "effect", "tone": "pop", "seconds": 0.2},
    {"path": "narr1_0.mp3", "kind": "effect", "tone": "ding", "seconds": 0.2},
    {"path": "story_thumb.plist", "kind": "sheet", "texture": "story_thumb.png", "frames": [
      {"name": "sum_p{i}.png", "range": [1, 2], "size": [24, 16], "look": "thumbnail"}]},
    {"path": "/music/1.mp3", "kind": "music", "seconds": 2.5},
    {"path": "/sound/snd_jump.mp3", "kind": "effect", "tone": "chirp_up", "seconds": 0.2}
  ]
})";

// Each test gets its own temporary tree and catalogue. The tests then change page files on disk
// while the catalogue stays as loaded, and the checker finds the faults by reading the tree.
class StoryCheck : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir / "manifests/story.json", kStory);
        // The manifest must be on disk first, because both contentgen and the catalogue read it.
        // Server scenarios are left out by default, so the catalogue needs no scenario pictures to
        // match this tree. A failed assert here keeps the test body from running.
        ASSERT_EQ(toolstest::runContentgen(dir / "manifests", dir / "assets", CONTENT_CACHE_DIR), 0);
        ASSERT_TRUE(catalogue.loadDirectory(dir / "manifests"));
    }
    std::string file(const std::string& rel) const { return dir / ("assets/story0_7_en/" + rel); }
    // The checker runs anew on each call, so the lines reflect the files as they are now,
    // including edits made since the last call.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& p : contentcheck::checkTree(catalogue, dir / "assets")) out.push_back(p.path + ": " + p.message);
        return out;
    }
    // The whole line must match, path and wording alike, so rewording a checker message means
    // changing these tests. Further problems in the list do not matter.
    bool reports(const std::string& line) const {
        auto all = lines();
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    toolstest::TempDir dir;
    content::Catalogue catalogue;
};

}  // namespace

// The tests below damage this same story, so what they find comes from their own edits only while
// this one holds.
TEST_F(StoryCheck, AGeneratedStoryPasses) { EXPECT_EQ(lines(), std::vector<std::string>{}); }

TEST_F(StoryCheck, WhatAPageNamesMustBeThere) {
    struct Fault {
        const char* page2;
        std::string expected;
    };
    // Every fault is reported against page 2, even the differing total, because page 1 sets the
    // number the others are compared with.
    const std::string page2 = "story0_7_en/story2_data.json: ";
    // Names resolve by the key they stand under. Music 4 becomes music/4.mp3 at the root, while a
    // back picture is looked for in the story folder. The effect "bell" gains .mp3, yet
    // "steps.wav" keeps its own ending, and the moved picture "gift" gains .png.
    const Fault faults[] = {
        {R"({"total":2,"music":1,"narrTime":1,"back":"other.jpg"})",
         page2 + "\"back\" names story0_7_en/other.jpg, which is missing"},
        {R"({"total":2,"music":4,"narrTime":1,"back":"back.jpg"})", page2 + "\"music\" names music/4.mp3, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","effectOnce":"bell"})",
         page2 + "\"effectOnce\" names story0_7_en/bell.mp3, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","char":{"0":{"name":"cat","effect":"hero","first":"a","second":"a"}}})",
         page2 + "a character's \"name\" names story0_7_en/cat.json, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","char":{"0":{"name":"hero","first":"a","second":"a","runX":1,
             "runAfter":"","runEffect":"steps.wav"}}})",
         page2 + "a character's \"runEffect\" names story0_7_en/steps.wav, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","sprite":{"0":{"name":"ball.png","drag":{"effect":"pick","special":1}}}})",
         page2 + "a drag object's \"effect\" names story0_7_en/pick.mp3, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","char":{"0":{"name":"hero","first":"a","second":"a","a_runX":1,
             "a_runAfter":"","a_targetMove":[1,"a",0,"gift",0,0,0,1,0,0,1]}}})",
         page2 + "an \"a_targetMove\" picture names story0_7_en/gift.png, which is missing"},
        {R"({"total":2,"music":1,"narrTime":1,"back":"back.jpg","text1":"Unspoken."})",
         page2 + "\"text1\" has no narration story0_7_en/narr2_0.mp3"},
        {R"({"total":2,"music":1,"back":"back.jpg","char":{"0":{"name":"hero","second":"a"}}})",
         page2 + "required key missing: the page without \"narrTime\""},
        {R"({"total":3,"music":1,"narrTime":1,"back":"back.jpg"})", page2 + "\"total\" is 3, page 1 says 2"},
        {"{broken", page2 + "unreadable: not a JSON object"},
    };
    for (const Fault& f : faults) {
        // The whole page is overwritten each time, so faults do not add up from one round to the
        // next, and page 1 stays as generated.
        writeFile(file("story2_data.json"), f.page2);
        // The full list is printed only on failure, and the checker runs once more for it.
        EXPECT_TRUE(reports(f.expected)) << f.expected << "\nnot among:\n" << ::testing::PrintToString(lines());
    }
}

TEST_F(StoryCheck, EveryPageUpToTheTotalAndItsThumbnailAreThere) {
    // Page 1 now promises three pages while the story was generated with two, so page 3 and its
    // thumbnail are both lacking. Page 2 still says 2, which may add a line that `reports` passes
    // over.
    writeFile(file("story1_data.json"),
              R"({"total":3,"music":1,"narrTime":1,"text1":"Hi.","back":"back.jpg","effect":"amb"})");
    // A missing page is reported under its own path, but a missing thumbnail under the sheet that
    // should hold it.
    EXPECT_TRUE(reports("story0_7_en/story3_data.json: missing"));
    EXPECT_TRUE(reports("story0_7_en/story_thumb.plist: missing frame sum_p3.png for page 3"));
    // The rewritten page 1 still has `text1`, so taking its sound away leaves a text without
    // narration.
    std::filesystem::remove(file("narr1_0.mp3"));
    EXPECT_TRUE(reports("story0_7_en/story1_data.json: \"text1\" has no narration story0_7_en/narr1_0.mp3"));
}
