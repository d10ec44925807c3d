// What the story tests share on top of the game fixture (overlay files, pictures by name): a host
// that reports the assets it holds as the phone's would, opening a story page through the opener,
// writing a page file of the test's own, and the page's characters and background picture.
#pragma once

#include <string>

#include "Classes/story/StoryScene.h"
#include "tests/app/game_fixture.h"

namespace skel {
class SkeletonNode;
}

namespace app_testing {

class StoryFixture : public GameFixture {
protected:
    // The long and the short demo story.
    static constexpr int kLongStory = 0;
    static constexpr int kShortStory = 1;

    void SetUp() override;

    // Launches past the logo and shows page `page` of `story` through the opener; one frame is stepped.
    void openStory(int story, int page);
    // Writes `json` as page `page` of the long story (laid over the generated content).
    void writePage(int page, const std::string& json);
    // Marks the one-time tutorial as shown, so narration starts at "narrTime".
    void tutorialAlreadyShown();

    StoryScene* page() const { return layer<StoryScene>(); }
    skel::SkeletonNode* character(size_t i) const;
    stage::Node* backgroundPicture() const;
    // The centre of `node`'s bounding box on screen.
    static stage::Vec2 onScreen(const stage::Node* node);
    // A finger from `from` to `to` in `seconds`, moving once a frame, then lifted.
    void swipe(stage::Vec2 from, stage::Vec2 to, float seconds);
    // Turns the page by a fast swipe to the left / right and waits for the turn to finish.
    void swipeToNextPage();
    void swipeToPreviousPage();
    // Steps until the main menu is on screen (at most `seconds`); true when it is.
    bool reachesMenu(float seconds = 5);
    // Start times (audio clock) of the plays of `file`, in order.
    std::vector<double> startsOf(const std::string& file) const;
};

}  // namespace app_testing
