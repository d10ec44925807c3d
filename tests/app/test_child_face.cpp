// The child's own face and name, put in by playroom-face before the app starts: the next run shows
// that face on a game's opening and on a story character, speaks the recorded name and shows it in
// the captions.
#include <gtest/gtest.h>

#include "Classes/shell/ChildName.h"
#include "engine/render/render_backend.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"
#include "tests/app/story_fixture.h"
#include "tests/desktop/program_run.h"
#include "tests/platform/temp_dir.h"
#include "tools/content/canvas.h"

using app_testing::StoryFixture;

namespace {

constexpr stage::Color4B kLeftHalf{40, 90, 230, 255};
constexpr stage::Color4B kRightHalf{230, 40, 160, 255};

bool near(stage::Color4B a, stage::Color4B b) {
    return std::abs(a.r - b.r) <= 30 && std::abs(a.g - b.g) <= 30 && std::abs(a.b - b.b) <= 30;
}

std::string colourText(stage::Color4B c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

class ChildFace : public StoryFixture {
protected:
    // Runs playroom-face over the writable directory the next launch uses (before the launch, as a
    // parent runs it while the app is closed), then reads the store afresh as the new run would.
    void runTool(const std::string& arguments) {
        testing_support::ProgramRun run;
        withWritableFolderFree([&] {
            run = testing_support::runCommand(std::string(PLAYROOM_FACE_BINARY) + " " + arguments + " --writable '" +
                                              writableDir() + "'");
        });
        ASSERT_EQ(run.status, 0) << run.output;
        settings().open(settingsPath());
    }
    // A photo whose face is blue on the left and pink on the right, unlike any placeholder face.
    std::string makePhoto() {
        content::Canvas photo(600, 400, {kLeftHalf.r, kLeftHalf.g, kLeftHalf.b, 255});
        photo.fill(content::roundRect(300, 0, 300, 400, 0), {kRightHalf.r, kRightHalf.g, kRightHalf.b, 255});
        std::string path = photos_.file("photo.png");
        EXPECT_TRUE(photo.savePng(path));
        return path;
    }
    // The face the opening shows on its start button.
    stage::Sprite* openingFace() {
        GameScene* g = game();
        if (!g || !stepUntil([g] { return g->startButton != nullptr; }, 3)) return nullptr;
        auto* button = dynamic_cast<stage::ImageMenuItem*>(g->startButton);
        for (stage::Node* child : button ? button->getChildren() : std::vector<stage::Node*>()) {
            auto* sprite = dynamic_cast<stage::Sprite*>(child);
            if (sprite && child != button->getNormalImage() && child != button->getSelectedImage()) return sprite;
        }
        return nullptr;
    }

    testing_support::TempDir photos_;
};

TEST_F(ChildFace, TheNextRunShowsTheNewFaceOnTheGamesOpening) {
    runTool("--photo '" + makePhoto() + "' --face 150,50,300,300");
    openGame(0);
    stage::Sprite* face = openingFace();
    ASSERT_NE(face, nullptr);
    stepSeconds(1);
    stage::Vec2 centre = stage::TestDriver::worldCentre(face);
    float half = 200 / 2.f;
    stage::PixelBuffer pixels = driver().capture();
    auto pixelAt = [&](float x, float y) { return pixels.at(int(x), 614 - 1 - int(y)); };
    EXPECT_TRUE(near(pixelAt(centre.x - half * 0.4f, centre.y), kLeftHalf)) << colourText(pixelAt(centre.x - half * 0.4f, centre.y));
    EXPECT_TRUE(near(pixelAt(centre.x + half * 0.4f, centre.y), kRightHalf)) << colourText(pixelAt(centre.x + half * 0.4f, centre.y));
    // Cut round: just inside the square's corner the opening's own picture shows through.
    EXPECT_FALSE(near(pixelAt(centre.x - half * 0.95f, centre.y + half * 0.95f), kLeftHalf));
    screenshot("child-face-opening");
}

TEST_F(ChildFace, TheCaptionsTakeTheGivenNameInPlaceOfTheDefault) {
    runTool("--name Mina");
    ASSERT_NE(launchToMenu(), nullptr);
    EXPECT_EQ(ChildName::get(), "Mina");
    // A name set to empty by hand counts as none.
    settings().setString(ChildName::kSettingsKey, "");
    EXPECT_EQ(ChildName::get(), "Zova");
}

// One import without --set, as a parent runs it: the story's hero (two face slots, face set 1)
// wears the child's face too, not only the games and the one-slot friend.
TEST_F(ChildFace, OneDefaultImportPutsTheFaceOnTheStoryHeroAndSaysAndShowsTheName) {
    runTool("--photo '" + makePhoto() + "' --face 150,50,300,300 --name Mina");
    tutorialAlreadyShown();
    openStory(kLongStory, 1);
    stepSeconds(0.5f);
    EXPECT_NE(findByText("One snowy morning, Mina went out to play."), nullptr);
    skel::SkeletonNode* hero = character(0);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(hero->findSlot("face0_1"), nullptr) << "the hero has two face slots";
    // Only the hero's column of the screen: the friend runs in from the right meanwhile.
    const int heroX = int(onScreen(hero).x);
    stage::PixelBuffer shot = driver().capture();
    int left = 0, right = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = std::max(0, heroX - 100); x < std::min(shot.width, heroX + 100); ++x) {
            left += near(shot.at(x, y), kLeftHalf);
            right += near(shot.at(x, y), kRightHalf);
        }
    }
    EXPECT_GT(left, 300) << "the blue half of the new face on the hero";
    EXPECT_GT(right, 300) << "the pink half";
    screenshot("child-face-story");
    ASSERT_TRUE(stepUntil([this] { return heardCount(writableDir() + "name0_0.wav") > 0; }, 20)) << "the recorded name";
    EXPECT_EQ(heardCount("name0_0.wav"), 0) << "not the shipped one";
}
