// A story page's narration as a child hears it and its caption as a child reads it: the recorded
// narration files in turn with the child's recorded name between them, when they start, at what
// volume, and the caption with the name put in and laid out.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryScene.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "Classes/shell/ChildName.h"
#include "engine/assets/file_system.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;
using StoryNarrationPlay = StoryFixture;

// The first number after "narr" is the page and the second the file's turn, counted from 0, so
// narr2_1 in a later test is the second file of page 2.
const char* kNarr1 = "story0_0_en/narr1_0.mp3";
const char* kNarr2 = "story0_0_en/narr1_1.mp3";
// The shipped recording is heard under this bare name, while a copy in the writable folder is
// heard under its full path. That difference lets a test tell which of the two was played.
const char* kName = "name0_0.wav";

}  // namespace

TEST_F(StoryNarrationPlay, NarrationFilesAlternateWithTheNameVoiceFromNarrTime) {
    tutorialAlreadyShown();
    openStory(kLongStory, 1);
    double opened = audio().clockSeconds();
    // Once the second file has started, the first file and the name must already have been heard,
    // so all the times compared below exist.
    ASSERT_TRUE(stepUntil([this] { return heardCount(kNarr2) > 0; }, 20));
    auto first = startsOf(kNarr1), name = startsOf(kName), second = startsOf(kNarr2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_NEAR(first[0] - opened, 1.0, 0.05) << "the first file starts after narrTime";
    const stage::HeardSound* narration = lastHeard(kNarr1);
    EXPECT_NEAR(name[0], narration->endSeconds, 0.05) << "the name follows when the file has ended";
    // This gap runs from the start of the name, not from its end, unlike the step before it, which
    // waits for the narration file to finish.
    EXPECT_NEAR(second[0] - name[0], StoryNarration::kNameGapSeconds, 0.03) << "0.2 s after the name starts";
    // Ten more seconds give a narration that failed to stop the time to repeat a sound, which the
    // two counts would then show.
    stepSeconds(10);
    EXPECT_EQ(heardCount(kName), 1) << "the end marker ends the narration";
    EXPECT_EQ(heardCount(kNarr2), 1);
}

TEST_F(StoryNarrationPlay, ThePageThatShowsTheTutorialStartsNarrationFiveSecondsLater) {
    // The tutorial is not marked as shown here, unlike in the other tests, so it appears and its 5
    // s are added to the page's own 1 s. The limit of 10 s leaves room for the expected start at 6
    // s.
    openStory(kLongStory, 1);
    double opened = audio().clockSeconds();
    ASSERT_TRUE(stepUntil([this] { return heardCount(kNarr1) > 0; }, 10));
    EXPECT_NEAR(startsOf(kNarr1)[0] - opened, 1.0 + 5, 0.05);
}

TEST_F(StoryNarrationPlay, APageMayBeginWithTheName) {
    tutorialAlreadyShown();
    openStory(kLongStory, 2);
    ASSERT_TRUE(stepUntil([this] { return heardCount("story0_0_en/narr2_1.mp3") > 0; }, 10));
    ASSERT_EQ(startsOf(kName).size(), 1u);
    EXPECT_NEAR(startsOf("story0_0_en/narr2_1.mp3")[0] - startsOf(kName)[0], 0.2, 0.03);
    EXPECT_NE(findByText("Zova saw the wind carry the snow away."), nullptr);
}

TEST_F(StoryNarrationPlay, WithoutNarrationTheCaptionStillShows) {
    tutorialAlreadyShown();
    PlaySettings::setNarrationForThisRun(false);
    openStory(kLongStory, 1);
    // With narration on, the first file would start after 1 s, so 12 s of silence is well past the
    // point where it should have been heard.
    stepSeconds(12);
    EXPECT_EQ(heardCount(kNarr1), 0);
    EXPECT_EQ(heardCount(kName), 0);
    EXPECT_NE(findByText("One snowy morning, Zova went out to play."), nullptr);
}

TEST_F(StoryNarrationPlay, TheSecondSubjectHalvesTheNarrationButNotTheName) {
    tutorialAlreadyShown();
    // The subject is set before the page opens, so that it is already in force when the narration
    // starts.
    Selection::current().storySubject = 1;
    openStory(kLongStory, 1);
    ASSERT_TRUE(stepUntil([this] { return heardCount(kName) > 0; }, 20));
    // Comparing the two volumes as a ratio removes any factor that applies to both, leaving just
    // the halving of the narration.
    EXPECT_NEAR(lastHeard(kNarr1)->volume / lastHeard(kName)->volume, 0.5, 0.01);
}

TEST_F(StoryNarrationPlay, ARecordedNameInTheWritableFolderIsSpokenAndTheNameComesFromTheSettings) {
    tutorialAlreadyShown();
    std::string shipped = stage::Stage::get().files().fullPathForFilename(kName);
    ASSERT_FALSE(shipped.empty());
    // Both the recording and the name setting have to be in place before the page opens. "Mira"
    // differs from the "Zova" of the other tests, so the caption proves that the setting was used.
    std::filesystem::copy_file(shipped, writableDir() + kName);
    settings().setString(ChildName::kSettingsKey, "Mira");
    openStory(kLongStory, 1);
    ASSERT_TRUE(stepUntil([this] { return heardCount(writableDir() + kName) > 0; }, 20));
    EXPECT_EQ(heardCount(kName), 0);
    EXPECT_NE(findByText("One snowy morning, Mira went out to play."), nullptr);
}

TEST_F(StoryNarrationPlay, CaptionsKeepShortLinesAndWrapAnOverLongOne) {
    struct Case {
        const char* text;
        std::string shown;
        float boxHeight;  // 0: no box, the label sizes itself
    };
    std::string longLine(160, 'm');
    // The doubled backslash puts the JSON escape for a line break into the page file, and parsing
    // turns it into the real break expected in `shown`.
    const Case cases[] = {
        {"Two short\\nlines.", "Two short\nlines.", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        writePage(9, std::string(R"({"total":10,"music":2,"narrTime":1,"back":"back9.jpg","text1":")") + c.text + "\"}");
        openStory(kLongStory, 9);
        ASSERT_NE(page()->narration().caption(), nullptr);
        EXPECT_EQ(page()->narration().caption()->getString(), c.shown);
        EXPECT_EQ(page()->narration().caption()->getDimensions().height, c.boxHeight);
    }
    // In a raw string the backslash and the n reach the file unchanged, so this is again a JSON
    // line break. One line of 160 letters is too long, and that changes the layout of the whole
    // caption, the short line included: the break becomes a space.
    writePage(9, R"({"total":10,"music":2,"narrTime":1,"back":"back9.jpg","text1":"Short.\n)" + longLine + "\"}");
    openStory(kLongStory, 9);
    stage::Label* caption = page()->narration().caption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "Short. " + longLine) << "joined into one paragraph";
    EXPECT_FLOAT_EQ(caption->getDimensions().width, StoryNarration::kCaptionWidth);
    float rows = caption->getDimensions().height / StoryNarration::kCaptionRowHeight;
    EXPECT_GE(rows, 2);
    // The cast cuts off any fraction, so this holds only when the box height is a whole number of
    // caption rows.
    EXPECT_FLOAT_EQ(rows, float(int(rows)));
    EXPECT_FLOAT_EQ(caption->getPositionY(), StoryNarration::kCaptionY);
    EXPECT_EQ(caption->getLocalZOrder(), StoryNarration::kCaptionZ);
}

TEST_F(StoryNarrationPlay, LeavingThePageStopsTheNarrationAndWhatWouldFollow) {
    tutorialAlreadyShown();
    openStory(kLongStory, 1);
    ASSERT_TRUE(stepUntil([this] { return heardCount(kNarr1) > 0; }, 10));
    // The page goes away while the first file is still playing. Without stopping the sound and
    // what is due after it, the name and the second file would follow within the next ten seconds.
    page()->destroy();
    stepSeconds(10);
    EXPECT_EQ(lastHeard(kNarr1)->end, stage::HeardSound::End::Stopped);
    EXPECT_EQ(heardCount(kName), 0);
    EXPECT_EQ(heardCount(kNarr2), 0);
    EXPECT_EQ(lastHeard("story0_0_en/wind.mp3")->end, stage::HeardSound::End::Stopped) << "the ambience stops too";
    EXPECT_EQ(host().countOf("stopMusicJni"), 1u);
}
