// A story page holds its ground against hostile numbers and sizes in its files: each bound the
// player keeps (idle plays, snowflakes, pages, file sizes, caption length, auto-play steps and drag
// time) and the arithmetic at the ends of the int range, driven through real pages.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryScene.h"
#include "engine/scene/batch_group.h"
#include "engine/scene/particles.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"

namespace app_testing {
namespace {

class StoryBounds : public StoryFixture {
protected:
    void SetUp() override {
        // The base class has to set up first; the tutorial is then marked as shown so that the
        // pages open without it.
        StoryFixture::SetUp();
        tutorialAlreadyShown();
    }

    // Page 1 of the long story with `extra` keys after the background, and the hero as in the demo.
    static std::string pageWith(const std::string& extra, const std::string& heroExtra = R"(,"firstVar":-1)") {
        // The pieces are joined as plain text, so `extra` has to begin with a comma and hold
        // complete keys. `heroExtra` replaces its default as a whole: a test that passes its own
        // has to bring "firstVar" along.
        return R"({"total":10,"music":1,"narrTime":1,"back":"back1.jpg")" + extra +
               R"(,"char":{"0":{"name":"hero","x":320,"y":490,"first":"stand","second":"jump")" +
               heroExtra + R"(}},"sprite":{"0":{"name":"ball.png","x":520,"y":520,"drag":{"target":0,)" +
               R"("charData":[1],"action":"dance"}}}})";
    }

    // This is the auto-play file of page 1, so it belongs with tests that open that page.
    void writeAutoPlay(const std::string& json) { overlayFile("story0_0_en/story1_auto.json", json); }

    // Only direct children are searched. The pointers are borrowed from the node and go stale once
    // the page is opened anew.
    std::vector<stage::Particles*> emittersIn(stage::Node* node) {
        std::vector<stage::Particles*> found;
        for (stage::Node* child : node->getChildren())
            if (auto* e = dynamic_cast<stage::Particles*>(child)) found.push_back(e);
        return found;
    }
};

TEST_F(StoryBounds, AHugeIdleCountPlaysAHundredTimesAndThePageOpens) {
    // 2147483647 is the largest int, so adding even one to it as an int would overflow.
    writePage(1, pageWith("", R"(,"firstVar":2147483647)"));
    openStory(kLongStory, 1);
    ASSERT_EQ(page()->actors().count(), 1u);
    EXPECT_TRUE(logged("\"firstVar\" 2147483647 is more than 100 plays"));
    ASSERT_TRUE(character(0)->getCurrent(0));
    EXPECT_EQ(character(0)->getCurrent(0)->animation().name(), "stand");
}

TEST_F(StoryBounds, SnowHasAtMostAThousandFlakesAndRainAtTheIntEndsKeepsItsInterval) {
    writePage(1, pageWith(R"(,"weather":2,"weatherVar":2147483647)"));
    openStory(kLongStory, 1);
    auto behind = emittersIn(page()->background().layer());
    ASSERT_EQ(behind.size(), 1u);
    // The flake count is cut to the limit and the emitter still made, so too large a number does
    // not switch the snow off.
    EXPECT_EQ(behind[0]->getTotalParticles(), StoryWeather::kMostFlakes);

    // (1000 - INT_MIN) / 1000 s between pairs: one pair at the start and no more.
    writePage(1, pageWith(R"(,"weather":1,"weatherVar":-2147483648)"));
    openStory(kLongStory, 1);
    ASSERT_TRUE(page()->weather().raining());
    // 1000 + 2147483648 = 2147484648 does not fit an int and has to be worked out in a wider type;
    // in an int it would wrap to a negative interval. Divided by 1000 it is about 2147485 s, hence
    // the bound of 2e6.
    EXPECT_GT(page()->weather().rainInterval(), 2e6f);
    stepSeconds(0.5f);
    EXPECT_LE(page()->weather().rainFront()->getChildrenCount(), 1u);
}

TEST_F(StoryBounds, ThePageCountIsTheTotalBoundedByTheStorysPageFiles) {
    struct Case {
        int total;
        int pages;
    };
    // The story has 10 page files, so the count is "total" held between 0 and 10: 12 gives 10, 7
    // stays 7 and -1 gives 0.
    for (Case c : {Case{INT_MAX, 10}, Case{12, 10}, Case{7, 7}, Case{INT_MIN, 0}, Case{-1, 0}}) {
        writePage(1, R"({"total":)" + std::to_string(c.total) + R"(,"narrTime":1,"back":"back1.jpg"})");
        openStory(kLongStory, 1);
        EXPECT_EQ(page()->pageCount(), c.pages) << c.total;
        ASSERT_NE(page()->navigation().pageList(), nullptr);
        // The page list has to offer as many cells as there are pages, or a cell could lead to a
        // page that does not exist.
        EXPECT_EQ(page()->navigation().numberOfCellsInTableView(page()->navigation().pageList()), c.pages);
    }
    EXPECT_TRUE(logged("\"total\" is 12, the story has 10 page files"));
}

TEST_F(StoryBounds, AnOversizedPageFileIsNotReadAndTheEmptyPageStillShows) {
    // The spaces sit inside the caption's quotes, so the JSON stays well formed and only the size,
    // over 262144 bytes (256 x 1024), keeps it from being read.
    writePage(1, pageWith(R"(,"text1":"Hello)" + std::string(StoryPageFile::kMostBytes, ' ') + "\""));
    openStory(kLongStory, 1);
    EXPECT_TRUE(logged("more than the 262144 a page file may have; not read"));
    EXPECT_FALSE(page()->file().loaded);
    EXPECT_EQ(page()->actors().count(), 0u);
    EXPECT_NE(page()->navigation().optionBar(), nullptr) << "the page still has its controls";
}

TEST_F(StoryBounds, ACaptionOverItsLengthIsNotShownWhileTheNarrationPlays) {
    // One byte over the limit of 1000. The limit counts bytes, so a caption in UTF-8 with
    // multi-byte letters reaches it with fewer characters.
    writePage(1, pageWith(R"(,"text1":")" + std::string(StoryNarration::kMostCaptionBytes + 1, 'a') + "\""));
    openStory(kLongStory, 1);
    EXPECT_EQ(page()->narration().caption(), nullptr);
    EXPECT_TRUE(logged("the caption is 1001 bytes, more than 1000; it is not shown"));
    EXPECT_TRUE(stepUntil([this] { return heardCount("story0_0_en/narr1_0.mp3") > 0; }, 5));
}

TEST_F(StoryBounds, AnOversizedAutoPlayFileIsNotPlayed) {
    PlaySettings::setAutoPlayForThisRun(true);
    // The run without padding is the control: it proves that the tap does reach the hero, so the
    // silence of the second run means something.
    for (size_t padding : {size_t(0), StoryAutoPlayFile::kMostBytes}) {
        // The padding stands between the array and the closing brace, where JSON ignores spaces.
        // Both files say the same and differ only in size.
        writeAutoPlay(R"({"touch":[0.5,320,470])" + std::string(padding, ' ') + "}");
        // Sounds are counted over the whole test, so each run compares with the count before it.
        int before = heardCount("story0_0_en/hero.mp3");
        openStory(kLongStory, 1);
        stepSeconds(1.5f);
        EXPECT_EQ(heardCount("story0_0_en/hero.mp3") - before, padding ? 0 : 1) << "the tap on the hero, padding " << padding;
    }
    EXPECT_TRUE(logged("story1_auto.json is 65"));
}

TEST_F(StoryBounds, AutoPlayTakesAtMostAThousandTapsAndThousandDrags) {
    PlaySettings::setAutoPlayForThisRun(true);
    std::string taps, drags;
    for (int i = 0; i < 1500; ++i) {
        // A tap takes three numbers and a drag six, the start time first. At 100 s none of them
        // has begun when the actions are counted.
        taps += std::string(i ? "," : "") + "100,10,10";
        drags += std::string(i ? "," : "") + "100,1,10,10,20,20";
    }
    writeAutoPlay(R"({"touch":[)" + taps + R"(],"drag":[)" + drags + "]}");
    openStory(kLongStory, 1);
    // One waiting action per event, and a few of the page's own.
    EXPECT_LE(page()->getNumberOfRunningActions(), 2 * StoryAutoPlayFile::kMostSteps + 5);
    // The lower bound shows that both lists are filled up to their limit: 1000 taps and 1000
    // drags, not 1000 together.
    EXPECT_GE(page()->getNumberOfRunningActions(), 2 * StoryAutoPlayFile::kMostSteps);
    EXPECT_TRUE(logged("\"touch\" holds 1500 groups; the first 1000 are played"));
}

TEST_F(StoryBounds, AnEndlessAutoPlayDragMovesSlowlyForItsMostTime) {
    PlaySettings::setAutoPlayForThisRun(true);
    // 1e30 still fits a float, while 1e308 fits only a double and would become infinite as a
    // float. Both have to end at the same longest time.
    for (const char* duration : {"1e30", "1e308"}) {
        writeAutoPlay(std::string(R"({"drag":[0.5,)") + duration + R"(,520,455,320,455]})");
        openStory(kLongStory, 1);
        ASSERT_EQ(page()->interaction().draggables().size(), 1u);
        stage::Node* ball = page()->interaction().draggables()[0].get();
        float home = ball->getPositionX();
        stepSeconds(1.5f);
        // 200 points over 60 s: about 3 points after one second of moving.
        EXPECT_LT(ball->getPositionX(), home - 1) << duration << ": the ball is being dragged";
        EXPECT_GT(ball->getPositionX(), home - 20) << duration << ": slowly, over the longest drag";
        // The ball is still held, so the drag was neither dropped nor finished early.
        EXPECT_TRUE(page()->interaction().holding()) << duration;
    }
}

TEST_F(StoryBounds, AnEndlessScrollAtTheTopOfTheIntRangeBarelyMoves) {
    // The copy's loop takes 2 x "backSpeed" whole seconds, counted without overflowing.
    writePage(1, R"({"total":10,"narrTime":1,"back":"back1.jpg","backVar":1,"backSpeed":2147483647})");
    // 2 x 2147483647 = 4294967294 is beyond the int range. A wrapped, negative time could make the
    // pictures jump, which the check within 1 point would catch.
    openStory(kLongStory, 1);
    stage::Node* layer = page()->background().layer();
    // The picture and its copy; both are compared with their place before the step.
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    std::vector<float> before;
    for (stage::Node* picture : layer->getChildren()) before.push_back(picture->getPositionX());
    stepSeconds(1);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(layer->getChildren()[i]->getPositionX(), before[i], 1) << "picture " << i;
}

}  // namespace
}  // namespace app_testing
