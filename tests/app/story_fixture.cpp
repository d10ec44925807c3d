/*
 * Opens story pages and acts on them as a finger would, on top of the game fixture's launch,
 * overlay and stepping helpers. openStory launches the app only when no scene runs, so one test
 * can open several pages in turn. The lookups start from page() and give null when no story page
 * is showing. Swipes go straight to the driver, which exists only after a launch.
 */
#include "tests/app/story_fixture.h"

#include "Classes/menu/MainScene.h"
#include "Classes/story/StoryOpener.h"
#include "engine/assets/file_system.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/store/settings_store.h"
#include "skeleton/skeleton_node.h"

namespace app_testing {

void StoryFixture::SetUp() {
    GameFixture::SetUp();
    // Narration files are asked of the host; this one finds them where the phone's would.
    host().setAnswerer("isFileInAssets", [](const std::vector<host::Value>& args) -> host::Value {
        // A missing or non-text argument answers 0, as an absent file does. The lookup uses the
        // app's own search paths, so overlay files count as present.
        const std::string* path = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        return path && stage::Stage::get().files().isFileExist(*path) ? 1 : 0;
    });
}

void StoryFixture::openStory(int story, int pageNumber) {
    // Launched already when a scene runs (the driver exists only after a launch).
    if (!stage::Stage::get().getRunningScene()) launchPastLogo();
    stage::Scene* s = StoryOpener::createScene(story, pageNumber);
    ASSERT_NE(s, nullptr);
    stage::Stage::get().replaceScene(s);
    stepFrames(1);
    ASSERT_NE(page(), nullptr) << "the story page is not on screen";
}

void StoryFixture::writePage(int pageNumber, const std::string& json) {
    overlayFile("story0_0_en/story" + std::to_string(pageNumber) + "_data.json", json);
}

void StoryFixture::tutorialAlreadyShown() {
    settings().setBool("isStoryTutorial", true);
}

skel::SkeletonNode* StoryFixture::character(size_t i) const {
    StoryScene* p = page();
    // Null for an index past the end as well. The pointer is borrowed from the page's list, so it
    // must not be kept after the page is replaced.
    return p && i < p->actors().list().size() ? p->actors().list()[i].get() : nullptr;
}

stage::Node* StoryFixture::backgroundPicture() const {
    StoryScene* p = page();
    return p && p->background().layer() ? p->background().layer()->getChildByTag(StoryBackground::kPictureTag) : nullptr;
}

stage::Vec2 StoryFixture::onScreen(const stage::Node* node) {
    stage::Vec2 centre = node->getBoundingBox().center();
    // The bounding box is in the parent's coordinates, so the parent does the conversion, not the
    // node itself.
    return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
}

void StoryFixture::swipe(stage::Vec2 from, stage::Vec2 to, float seconds) {
    driver().press(from);
    // At least one move is made, which also keeps the division below from dividing by zero. For
    // 0.05 s it is 3 moves: from x 700 to 560 they land at about 653, 607 and exactly 560.
    int frames = std::max(1, int(seconds * 60 + 0.5f));
    for (int f = 1; f <= frames; ++f) driver().move(from + (to - from) * (float(f) / float(frames)));
    driver().release(to);
}

void StoryFixture::swipeToNextPage() {
    swipe({700, 300}, {560, 300}, 0.05f);
    stepSeconds(1.2f);
}

void StoryFixture::swipeToPreviousPage() {
    swipe({300, 300}, {440, 300}, 0.05f);
    stepSeconds(1.2f);
}

bool StoryFixture::reachesMenu(float seconds) {
    return stepUntil([this] { return layer<MainScene>() != nullptr; }, seconds);
}

std::vector<double> StoryFixture::startsOf(const std::string& file) const {
    std::vector<double> starts;
    for (const auto& h : heard())
        if (h.file == file) starts.push_back(h.startSeconds);
    return starts;
}

}  // namespace app_testing
