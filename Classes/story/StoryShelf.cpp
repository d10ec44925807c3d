/*
 * Shows a pop-up from which a story is picked and automatic play switched. `findStories` lists the
 * story folders, `init` stacks the dim layer, the panel and one menu, and `addCovers` then fills
 * that menu, so `menu_` must exist first. Choosing a cover replaces the whole scene, while closing
 * just takes the layer out of its parent. The switch is two items on one spot, and
 * `showAutoPlayState` picks between them from the stored setting, so the shelf keeps no copy of
 * it.
 */
#include "Classes/story/StoryShelf.h"

#include "Classes/shell/Selection.h"
#include "Classes/shell/AppSound.h"
#include "Classes/frame/GameKit.h"
#include "Classes/ui/ModalDimLayer.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/ui/ScaleMenuItem.h"
#include "Classes/story/StoryOpener.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/assets/assets.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"

using namespace stage;

namespace {

constexpr const char* kPanelPicture = "story_shelf.png";
constexpr const char* kAutoOnPicture = "story_auto_on.png";
constexpr const char* kAutoOffPicture = "story_auto_off.png";
constexpr const char* kOpenSound = "sound/ui_base_1.mp3";
constexpr const char* kCloseSound = "sound/ui_base_2.mp3";
constexpr float kCoverScale = 1.5f;
constexpr float kCoverGap = 220;
constexpr Vec2 kBookPosition{935, 419};

// Story 3 gives "story0_3_en/", with the closing slash, so callers append a file name directly.
std::string storyFolder(int story) { return "story0_" + std::to_string(story) + "_en/"; }

// The cover of `story`: its first page's thumbnail (its own atlas is loaded and dropped again, as
// every story names its frames alike).
Sprite* coverOf(int story) {
    Assets* assets = Stage::get().assets();
    if (!assets) return nullptr;
    std::string plist = storyFolder(story) + "story_thumb.plist";
    assets->sheets().addSheet(plist, storyFolder(story) + "story_thumb.png");
    SpriteFrame* frame = assets->sheets().frame("sum_p1.png");
    Sprite* cover = frame ? Sprite::createWithFrame(frame) : nullptr;
    // Dropped after the sprite has been made from the frame; if it stayed, the lookup for the next
    // story could find this story's picture.
    assets->sheets().removeSheet(plist);
    return cover;
}

}  // namespace

Menu* StoryShelf::makeBookMenu(std::function<void()> open) {
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    // The callback holds its own copy of `open`, as the button outlives this call.
    ScaleMenuItem* book = ScaleMenuItem::create(kBookPicture, [open](Ref*) {
        AppSound::playEffect(kOpenSound);
        open();
    });
    book->setPosition(kBookPosition);
    menu->addItem(book);
    return menu;
}

std::vector<int> StoryShelf::findStories() {
    std::vector<int> stories;
    // The limit is tested before the file, so at most `kMostStories` files are probed. With
    // folders 0, 1 and 3 the result is {0, 1}.
    for (int n = 0; n < kMostStories && Stage::get().files().isFileExist(storyFolder(n) + "story1_data.json"); ++n)
        stories.push_back(n);
    return stories;
}

StoryShelf* StoryShelf::create() { return makeAutoreleased<StoryShelf>(); }

bool StoryShelf::init() {
    if (!Layer::init()) return false;
    const Size size = Stage::get().getVisibleSize();
    // Added first so that the panel and the menu, added later, lie above it. 150 of 255 is about
    // 59 % black.
    addChild(ModalDimLayer::create(150));
    // A missing panel picture is tolerated: the buttons are placed from the screen size, not from
    // the panel.
    if (Sprite* panel = Sprite::create(kPanelPicture)) {
        panel->setPosition(size.width / 2, size.height / 2);
        addChild(panel);
    }
    menu_ = Menu::create();
    menu_->setPosition(0, 0);
    addChild(menu_);
    // Must come before the cancel button, because FrameMenuItem looks its frame up among the
    // sheets already loaded.
    GameKit::loadSharedInterface();
    FrameMenuItem* cancel = FrameMenuItem::create("cancel.png", [this](Ref*) { close(); });
    cancel->setPosition(size.width / 2 + 340, size.height / 2 + 150);
    menu_->addItem(cancel);
    autoOn_ = ScaleMenuItem::create(kAutoOnPicture, [this](Ref*) { toggleAutoPlay(); });
    autoOff_ = ScaleMenuItem::create(kAutoOffPicture, [this](Ref*) { toggleAutoPlay(); });
    for (MenuItem* item : {autoOn_, autoOff_}) {
        item->setPosition(size.width / 2, size.height / 2 - 130);
        menu_->addItem(item);
    }
    showAutoPlayState();
    addCovers(findStories());
    return true;
}

void StoryShelf::addCovers(const std::vector<int>& stories) {
    const Size size = Stage::get().getVisibleSize();
    // Centres the row: three stories start at the middle minus 220 * 2 / 2, so the covers sit at
    // -220, 0 and +220 from it. With no stories the subtraction wraps, but the loop does not run
    // and `left` goes unused.
    float left = size.width / 2 - kCoverGap * float(stories.size() - 1) / 2;
    for (size_t i = 0; i < stories.size(); ++i) {
        int story = stories[i];
        // Two sprites of one picture, since the normal and the pressed look are separate nodes
        // with their own scale.
        Sprite* normal = coverOf(story);
        Sprite* pressed = coverOf(story);
        if (!normal || !pressed) {
            logLine("story shelf: story %d has no cover; it is left off the shelf", story);
            // The place stays empty, because positions follow the index `i` and not the number of
            // covers added.
            continue;
        }
        auto* item = makeAutoreleased<ImageMenuItem>();
        FrameMenuItem::setUpPictures(item, normal, pressed, [this, story](Ref*) { chooseStory(story); });
        // Scales the whole item, so the pressed picture shows at 1.5 * 1.1 = 1.65 times its size.
        item->setScale(kCoverScale);
        item->setTag(story);
        item->setPosition(left + kCoverGap * float(i), size.height / 2 + 20);
        menu_->addItem(item);
        ++covers_;
    }
}

void StoryShelf::showAutoPlayState() {
    bool on = PlaySettings::autoPlay();
    // Each item is disabled as well as hidden, so that of the two on the same spot just the
    // visible one answers a tap.
    autoOn_->setVisible(on);
    autoOn_->setEnabled(on);
    autoOff_->setVisible(!on);
    autoOff_->setEnabled(!on);
}

void StoryShelf::toggleAutoPlay() {
    PlaySettings::setAutoPlay(!PlaySettings::autoPlay());
    AppSound::playEffect(kOpenSound);
    showAutoPlayState();
}

void StoryShelf::chooseStory(int story) {
    // The fade lasts `kFadeSeconds`; with the menu off, a second tap during it cannot start
    // another scene change or close the shelf.
    menu_->setEnabled(false);
    AppSound::playEffect(kOpenSound);
    Selection::current().storySubject = 0;
    Stage::get().replaceScene(FadeTransition::create(kFadeSeconds, StoryOpener::createScene(story, 1)));
}

void StoryShelf::close() {
    AppSound::playEffect(kCloseSound);
    // Kept last, as leaving the parent may free the shelf; no member may be used after it.
    removeFromParent();
}
