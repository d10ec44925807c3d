// What the story tests share on top of the game fixture (overlay files, pictures by name): a host
// that reports the assets it holds as the phone's would, opening a story page through the opener,
// writing a page file of the test's own, and the page's characters and background picture.
#pragma once

#include <string>

#include "Classes/StoryScene.h"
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
    // Start times (audio clock) of the plays of `file`, in order.
    std::vector<double> startsOf(const std::string& file) const;
};

}  // namespace app_testing
