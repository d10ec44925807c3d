// A story page as a reader sees it: opened through the opener with the next page built, each
// background mode's placement and motion, the weather, and pages whose files are missing or broken.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/story/StoryScene.h"
#include "Classes/story/StoryMusic.h"
#include "engine/render/render_backend.h"
#include "engine/scene/batch_group.h"
#include "engine/scene/particles.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"

namespace {

using app_testing::StoryFixture;
using StoryPage = StoryFixture;

// A page of the long story with background `back` in mode `mode` and the extra keys `more`.
std::string pageWith(const std::string& back, int mode, const std::string& more = "") {
    // `more` is pasted in raw after a comma, so it must be complete key and value pairs without
    // outer braces; when it is empty no comma is written and the JSON stays valid.
    // pageWith("back1.jpg", 1) ends in
    // "back":"back1.jpg","backVar":1,"backSpeed":10,"backTime":4}.
    return R"({"total":10,"music":1,"narrTime":1,"back":")" + back + R"(","backVar":)" + std::to_string(mode) +
           R"(,"backSpeed":10,"backTime":4)" + (more.empty() ? "" : "," + more) + "}";
}

// Looks at direct children alone. The snow test relies on that: searching the page does not also
// return the emitter inside its background layer, so the two can be checked apart. The pointers
// are borrowed from the node tree.
std::vector<stage::Particles*> emittersIn(stage::Node* parent) {
    std::vector<stage::Particles*> found;
    for (stage::Node* child : parent->getChildren())
        if (auto* p = dynamic_cast<stage::Particles*>(child)) found.push_back(p);
    return found;
}

// Pixels of the top half (sky) of a capture that are nearly white.
int whitishSkyPixels(const stage::PixelBuffer& pixels) {
    // Samples every second pixel both ways, so the result is about a quarter of the real number of
    // near-white pixels; row 0 is taken as the top of the picture.
    int count = 0;
    for (int y = 0; y < pixels.height / 2; y += 2)
        for (int x = 0; x < pixels.width; x += 2) {
            stage::Color4B c = pixels.at(x, y);
            if (c.r > 225 && c.g > 225 && c.b > 225) ++count;
        }
    return count;
}

// Share of sampled pixels that differ between two captures.
double changedShare(const stage::PixelBuffer& a, const stage::PixelBuffer& b) {
    // Samples every fourth pixel both ways and counts one as changed when its three channel
    // differences add up to more than 30, which ignores slight shading noise. `b` is read at the
    // coordinates of `a`, so both captures must have the same size. An empty capture gives 0
    // instead of a division by zero.
    int changed = 0, total = 0;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4, ++total) {
            stage::Color4B p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++changed;
        }
    return total ? double(changed) / total : 0;
}

}  // namespace

TEST_F(StoryPage, TheOpenerShowsTheFirstPageStartedWithTheNextOneBuilt) {
    openStory(kLongStory, 1);
    StoryScene* p = page();
    EXPECT_EQ(p->info().number, 1);
    EXPECT_EQ(p->info().storyDir, "story0_" + std::to_string(kLongStory) + "_en/");
    EXPECT_EQ(p->pageCount(), 10);
    EXPECT_TRUE(p->isStarted());
    ASSERT_TRUE(p->navigation().nextPage());
    EXPECT_EQ(p->navigation().nextPage()->info().number, 2);
    EXPECT_FALSE(p->navigation().nextPage()->isStarted()) << "the next page is built, not started";
    EXPECT_EQ(p->actors().list().size(), 2u);
    EXPECT_EQ(heardCount("music/1.mp3"), 1);
    const stage::HeardSound* wind = lastHeard("story0_0_en/wind.mp3");
    ASSERT_NE(wind, nullptr) << "the page's ambience";
    EXPECT_TRUE(wind->loop);
    EXPECT_NE(findByText("One snowy morning, Zova went out to play."), nullptr);
}

TEST_F(StoryPage, OpeningAMiddlePageBuildsItsNextAndTheLastBuildsNone) {
    openStory(kLongStory, 9);
    ASSERT_TRUE(page()->navigation().nextPage());
    EXPECT_EQ(page()->navigation().nextPage()->info().number, 10);
    openStory(kLongStory, 10);
    EXPECT_FALSE(page()->navigation().nextPage());
    openStory(kShortStory, 0);
    EXPECT_EQ(page()->info().number, 1) << "page numbers below 1 open the first page";
    EXPECT_EQ(page()->pageCount(), 3);
}

TEST_F(StoryPage, MusicChangesOnlyWhenTheTrackDiffers) {
    openStory(kLongStory, 1);
    openStory(kLongStory, 2);
    EXPECT_EQ(heardCount("music/1.mp3"), 1) << "page 2 keeps page 1's track playing";
    openStory(kLongStory, 6);
    EXPECT_EQ(heardCount("music/2.mp3"), 1);
    EXPECT_EQ(StoryMusic::current(), 2);
}

TEST_F(StoryPage, EachBackgroundModePlacesAndMovesThePicture) {
    // back1.jpg is 2048 x 614, back7.jpg 1024 x 900; the window is 1024 x 614.
    struct Case {
        int mode;
        const char* back;
        stage::Vec2 start;
        float after;  // seconds
        stage::Vec2 then;
        int state;
    };
    const Case cases[] = {
        {0, "back9.jpg", {512, 307}, 2, {512, 307}, 0},
        {-3, "back9.jpg", {512, 307}, 2, {512, 307}, 0},
        {1, "back1.jpg", {-512, 307}, 5, {-512 - 1024, 307}, 0},
        {2, "back1.jpg", {-512, 307}, 5, {-512 + 1024, 307}, 0},
        {3, "back1.jpg", {-1024, 0}, 2, {-1024, 0}, 1},
        {4, "back7.jpg", {0, 0}, 2, {0, -450}, 0},
        {5, "back7.jpg", {0, 0}, 2, {0, 450}, 0},
        {6, "back7.jpg", {0, 0}, 2, {0, 0}, 3},
        {7, "back7.jpg", {0, -286}, 2, {0, -286}, 4},
        {8, "back7.jpg", {0, 0}, 2, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        writePage(40, pageWith(c.back, c.mode));
        openStory(kLongStory, 40);
        stage::Node* picture = backgroundPicture();
        ASSERT_NE(picture, nullptr) << "mode " << c.mode;
        EXPECT_NEAR(picture->getPositionX(), c.start.x, 0.5) << "mode " << c.mode;
        EXPECT_NEAR(picture->getPositionY(), c.start.y, 0.5) << "mode " << c.mode;
        EXPECT_EQ(int(page()->background().pendingPan()), c.state) << "mode " << c.mode;
        stepSeconds(c.after);
        EXPECT_NEAR(picture->getPositionX(), c.then.x, 20) << "mode " << c.mode << " after " << c.after << " s";
        EXPECT_NEAR(picture->getPositionY(), c.then.y, 10) << "mode " << c.mode << " after " << c.after << " s";
    }
}

TEST_F(StoryPage, EndlessScrollsWrapWithoutAGap) {
    writePage(40, pageWith("back1.jpg", 1));
    openStory(kLongStory, 40);
    stage::Node* layer = page()->background().layer();
    ASSERT_EQ(layer->getChildrenCount(), 2u);
    // Across a whole loop the two copies always cover the visible width.
    for (int step = 0; step < 50; ++step) {
        stepSeconds(0.43f);
        float left = 1e9f, right = -1e9f;
        for (stage::Node* copy : layer->getChildren()) {
            left = std::min(left, copy->getPositionX());
            right = std::max(right, copy->getPositionX() + copy->getContentSize().width);
        }
        ASSERT_LE(left, 1) << "at step " << step;
        ASSERT_GE(right, 1023) << "at step " << step;
    }
}

TEST_F(StoryPage, ABackgroundZoomScalesTheLayerAtPageStart) {
    openStory(kLongStory, 10);
    stage::Node* layer = page()->background().layer();
    EXPECT_FLOAT_EQ(layer->getScale(), 1);
    stepSeconds(2.1f);
    EXPECT_NEAR(layer->getScale(), 1.15f, 0.01f);
}

TEST_F(StoryPage, RainMakesPairsOfDropsAtItsInterval) {
    struct Case {
        const char* weatherVar;
        int drops;  // alive after 0.5 s, in each batch
    };
    const Case cases[] = {{",\"weatherVar\":900", 5}, {"", 30}};
    for (const Case& c : cases) {
        writePage(41, pageWith("back9.jpg", 0, std::string("\"weather\":1") + c.weatherVar));
        openStory(kLongStory, 41);
        ASSERT_TRUE(page()->weather().raining());
        stepSeconds(0.5f);
        EXPECT_NEAR(int(page()->weather().rainFront()->getChildrenCount()), c.drops, 1) << c.weatherVar;
        EXPECT_NEAR(int(page()->weather().rainBack()->getChildrenCount()), c.drops, 1) << c.weatherVar;
        stage::Node* back = page()->weather().rainBack()->getChildren().front();
        EXPECT_FLOAT_EQ(back->getScale(), 0.7f);
        EXPECT_EQ(back->getOpacity(), 200);
        stage::Node* front = page()->weather().rainFront()->getChildren().front();
        EXPECT_LT(front->getPositionY(), 614) << "drops fall";
    }
    stepSeconds(2);
    EXPECT_LE(page()->weather().rainFront()->getChildrenCount(), 61u) << "each drop is removed after its second: one a frame live";
}

TEST_F(StoryPage, SnowUsesTwoEmittersPlacedByItsKind) {
    struct Case {
        int weather;
        stage::Vec2 behind, front;
        float rotation, life;
    };
    // On back1.jpg (2048 wide): the back emitter sits outside the picture for blowing snow.
    const Case cases[] = {
        {2, {512 + 512, 614 + 10}, {512, 624}, 0, 5},
        {3, {2048 + 512, 307}, {1024, 307}, 90, 3},
        {4, {-512, 307}, {0, 307}, -90, 3},
    };
    for (const Case& c : cases) {
        writePage(42, pageWith("back1.jpg", 0, "\"weather\":" + std::to_string(c.weather) + ",\"weatherVar\":80"));
        openStory(kLongStory, 42);
        auto behind = emittersIn(page()->background().layer());
        auto front = emittersIn(page());
        ASSERT_EQ(behind.size(), 1u) << "weather " << c.weather;
        ASSERT_EQ(front.size(), 1u) << "weather " << c.weather;
        EXPECT_EQ(behind[0]->getPosition(), c.behind) << "weather " << c.weather;
        EXPECT_EQ(front[0]->getPosition(), c.front) << "weather " << c.weather;
        EXPECT_FLOAT_EQ(behind[0]->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(front[0]->getRotation(), c.rotation);
        EXPECT_FLOAT_EQ(behind[0]->getLife(), c.life);
        EXPECT_EQ(behind[0]->getTotalParticles(), 80);
        EXPECT_EQ(front[0]->getTotalParticles(), 40);
        EXPECT_FLOAT_EQ(behind[0]->getEmissionRate(), 80.0f / 45) << "taken with the preset's life";
        EXPECT_EQ(front[0]->getLocalZOrder(), StoryWeather::kFrontZ);
    }
    for (int none : {0, 5, 9}) {
        writePage(42, pageWith("back1.jpg", 0, "\"weather\":" + std::to_string(none)));
        openStory(kLongStory, 42);
        EXPECT_TRUE(emittersIn(page()->background().layer()).empty()) << "weather " << none;
        EXPECT_FALSE(page()->weather().raining()) << "weather " << none;
    }
}

TEST_F(StoryPage, OnScreenSnowWhitensTheSkyAndAScrollMovesThePicture) {
    writePage(43, pageWith("back1.jpg", 0, "\"weather\":2,\"weatherVar\":400"));
    openStory(kLongStory, 43);
    stepSeconds(3);
    // The snowy and the clear page use the same picture, mode and waiting time, so the flakes are
    // what makes the two counts differ. The margin of 200 is in sampled pixels, about 800 real
    // ones.
    int snowy = whitishSkyPixels(driver().capture());
    writePage(43, pageWith("back1.jpg", 0));
    openStory(kLongStory, 43);
    stepSeconds(3);
    stage::PixelBuffer still = driver().capture();
    int clear = whitishSkyPixels(still);
    EXPECT_GT(snowy, clear + 200) << "falling flakes show in the sky";
    // The clear capture serves a second time as the earlier of two moments, one second apart; up
    // to 2 % of the samples may change.
    stepSeconds(1);
    EXPECT_LT(changedShare(still, driver().capture()), 0.02) << "a still picture stays put";

    writePage(43, pageWith("back1.jpg", 1));
    openStory(kLongStory, 43);
    // Mode 1 moves this picture by about 205 points in the second between the captures, enough to
    // change more than a fifth of the samples.
    stepSeconds(1);
    stage::PixelBuffer before = driver().capture();
    stepSeconds(1);
    EXPECT_GT(changedShare(before, driver().capture()), 0.2) << "an endless scroll moves what is shown";
    screenshot("story-scroll");
}

TEST_F(StoryPage, AMissingOrBrokenPageFileGivesAnEmptyPageThatStillRuns) {
    for (const char* broken : {"", "{\"total\":3,", "[1,2,3]"}) {
        if (*broken) writePage(44, broken);
        openStory(kLongStory, *broken ? 44 : 99);
        StoryScene* p = page();
        EXPECT_FALSE(p->file().loaded);
        EXPECT_TRUE(p->actors().list().empty());
        EXPECT_EQ(p->narration().caption(), nullptr);
        EXPECT_NE(p->interaction().darkOverlay(), nullptr) << "the overlay (and the option bar) are built as usual";
        EXPECT_TRUE(logged("is missing or broken"));
        stepSeconds(8);
        EXPECT_EQ(heardCount("name0_0.wav"), 0) << "no narration on a page without a file";
    }
}

TEST_F(StoryPage, AMissingSkeletonIsSkippedAndAMissingPictureStopsTheBuilding) {
    writePage(45, pageWith("back9.jpg", 0, R"("char":{"0":{"name":"ghost","first":"stand","second":"jump"},
        "1":{"name":"hero","first":"stand","firstVar":-1,"second":"jump"}},
        "sprite":{"0":{"name":"ball.png"},"1":{"name":"nowhere.png"},"2":{"name":"star.png"}})"));
    openStory(kLongStory, 45);
    StoryScene* p = page();
    EXPECT_EQ(p->actors().list().size(), 1u) << "the character without skeleton files is left out";
    EXPECT_TRUE(logged("ghost"));
    EXPECT_EQ(p->pictures().list().size(), 1u) << "building stops at the missing picture";
    EXPECT_EQ(p->interaction().darkOverlay(), nullptr);
    EXPECT_TRUE(p->isStarted());
    stepSeconds(1);

    writePage(46, pageWith("nothing.jpg", 0, R"("char":{"0":{"name":"hero","first":"stand","second":"jump"}})"));
    openStory(kLongStory, 46);
    EXPECT_TRUE(page()->actors().list().empty()) << "nothing after a missing background";
    EXPECT_NE(page()->background().layer(), nullptr);
}
