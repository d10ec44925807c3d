// The demo stories as a child meets them, page by page from their own files: the caption never
// hides something the child is meant to drag, and under auto-play every scripted drag reaches its
// target and what was dropped stays where it was let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryAutoPlayFile.h"
#include "Classes/story/StoryScene.h"
#include "engine/assets/file_system.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "tests/app/story_fixture.h"

namespace app_testing {
namespace {

struct DemoPage {
    int story;
    int page;
};

// Every page of the long and the short demo story.
std::vector<DemoPage> demoPages() {
    std::vector<DemoPage> pages;
    for (int p = 1; p <= 10; ++p) pages.push_back({0, p});
    for (int p = 1; p <= 3; ++p) pages.push_back({1, p});
    return pages;
}

std::string nameOf(const DemoPage& d) {
    return "story " + std::to_string(d.story) + " page " + std::to_string(d.page);
}

// `node`'s bounding box on screen.
stage::Rect onScreenBox(const stage::Node* node) {
    stage::Rect box = node->getBoundingBox();
    const stage::Node* parent = node->getParent();
    if (!parent) return box;
    stage::Vec2 low = parent->convertToWorldSpace(box.origin);
    stage::Vec2 high = parent->convertToWorldSpace(box.origin + stage::Vec2{box.size.width, box.size.height});
    return {low, {high.x - low.x, high.y - low.y}};
}

// The draggable that a press at `p` picks: the last one under the finger.
stage::Node* pickedAt(StoryScene* page, stage::Vec2 p) {
    stage::Node* picked = nullptr;
    for (const auto& node : page->interaction().draggables())
        if (onScreenBox(node.get()).containsPoint(p)) picked = node.get();
    return picked;
}

bool isDraggable(StoryScene* page, const stage::Node* node) {
    for (const auto& d : page->interaction().draggables())
        if (d.get() == node) return true;
    return false;
}

class StoryDemoPages : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        launchPastLogo();
        tutorialAlreadyShown();
    }

    StoryAutoPlayFile autoPlayFileOf(const DemoPage& d) const {
        std::string path = "story0_" + std::to_string(d.story) + "_en/story" + std::to_string(d.page) + "_auto.json";
        return StoryAutoPlayFile::parse(stage::Stage::get().files().getStringFromFile(path), 614);
    }
};

}  // namespace

TEST_F(StoryDemoPages, TheCaptionCoversNothingTheChildIsToDrag) {
    for (const DemoPage& d : demoPages()) {
        openStory(d.story, d.page);
        // Entry runs and late entrances are over.
        stepSeconds(3);
        stage::Label* caption = page()->narration().caption();
        ASSERT_NE(caption, nullptr) << nameOf(d);
        stage::Rect text = onScreenBox(caption);
        for (const auto& node : page()->interaction().draggables())
            EXPECT_FALSE(onScreenBox(node.get()).intersectsRect(text))
                << nameOf(d) << ": the caption \"" << caption->getString() << "\" covers a draggable at ("
                << onScreenBox(node.get()).origin.x << ", " << onScreenBox(node.get()).origin.y << ")";
    }
}

TEST_F(StoryDemoPages, UnderAutoPlayEveryDragLandsOnItsTargetAndWhatWasDroppedStays) {
    PlaySettings::setAutoPlayForThisRun(true);
    int drags = 0;
    for (const DemoPage& d : demoPages()) {
        StoryAutoPlayFile file = autoPlayFileOf(d);
        ASSERT_TRUE(file.loaded) << nameOf(d) << " has its auto-play file";
        if (file.drags.empty()) continue;
        std::vector<StoryAutoDrag> inTurn = file.drags;
        std::sort(inTurn.begin(), inTurn.end(), [](const auto& a, const auto& b) { return a.delay < b.delay; });
        openStory(d.story, d.page);
        float elapsed = 0;
        for (const StoryAutoDrag& drag : inTurn) {
            ++drags;
            // Just before the press, the thing under the finger.
            stepSeconds(drag.delay - 0.1f - elapsed);
            stage::Node* held = pickedAt(page(), drag.from);
            ASSERT_NE(held, nullptr) << nameOf(d) << ": the drag at " << drag.delay << " s starts on nothing to drag";
            stage::Vec2 origin = held->getPosition();
            // The press, the moves and the drop, and a while after it.
            stepSeconds(0.1f + drag.duration + 0.5f);
            elapsed = drag.delay + drag.duration + 0.5f;
            ASSERT_EQ(page()->info().number, d.page) << nameOf(d) << ": the page turned before the drag was over";
            EXPECT_FALSE(isDraggable(page(), held)) << nameOf(d) << ": the drop at " << drag.delay
                                                    << " s missed its target (it can still be picked up)";
            stage::Vec2 dropped = held->getPosition();
            EXPECT_GT(dropped.distance(origin), 50) << nameOf(d) << ": what was dropped slid back";
            stepSeconds(1);
            elapsed += 1;
            EXPECT_LT(held->getPosition().distance(dropped), 1) << nameOf(d) << ": what was dropped stays put";
        }
    }
    EXPECT_GE(drags, 3) << "the demo pages drag a ball on page 1 of each story and on page 9";
}

}  // namespace app_testing
