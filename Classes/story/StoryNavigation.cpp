/*
 * Drives one page's option bar, its thumbnail list and the ways off the page. A tap on a thumbnail
 * reaches turnTo(), which shuts the page down and schedules runPageTurn(); that step takes the
 * page built ahead or creates the one asked for, and swaps scenes. A target past the last page
 * goes to leave() instead, as do the home button and the back key. The flags turning_ and leaving_
 * keep a turn and a departure from running over each other, and the home route is one function
 * shared by all pages.
 */
#include "Classes/story/StoryNavigation.h"

#include <algorithm>
#include <cstdint>

#include "Classes/shell/AppSound.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryMusic.h"
#include "Classes/story/StoryNarration.h"
#include "Classes/story/StoryScene.h"
#include "Classes/ui/FrameMenuItem.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/page_turn_transition.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr const char* kCellFont = "myfont.ttf";
constexpr float kCellFontSize = 25;
constexpr float kCellBadge = 30;
constexpr uint8_t kDimmed = 150;
constexpr const char* kTurnKey = "pageTurn";

// The function-local static is made on first use, so the route can be set at any moment of
// startup; until then it is empty and leave() only logs.
std::function<Scene*()>& homeRoute() {
    static std::function<Scene*()> home;
    return home;
}

Scene* sceneHolding(StoryScene* page) {
    Scene* scene = Scene::create();
    scene->addChild(page);
    return scene;
}

}  // namespace

// Both references are kept for later calls, so the page and its narration must outlive this
// object.
StoryNavigation::StoryNavigation(StoryScene& page, const StoryNarration& narration) : page_(page), narration_(narration) {}
StoryNavigation::~StoryNavigation() = default;

void StoryNavigation::setHomeRoute(std::function<Scene*()> home) { homeRoute() = std::move(home); }

// The last four pages share one offset that shows the end of the row: with 10 pages, pages 7 to 10
// give 826 - 1280 = -454.
float StoryNavigation::listOffsetFor(int page, int count) {
    // In 64 bits: a count near the int range must not overflow.
    if (int64_t(page) >= int64_t(count) - 3) return 826 - float(count) * kCellSize.width;
    // From page 5 on, the current thumbnail stays fourth from the left: page 6 gives -256, which
    // scrolls two cells of 128 out of view.
    if (page > 4) return float(4 - page) * kCellSize.width;
    return 0;
}

// The total may be any int, so it is clamped before the loop: -5 looks for no file and 5000 for at
// most 100. With a total of 12 and files 1 to 8 present, the search ends at file 9 and the result
// is 8; files after a gap do not count.
int StoryNavigation::pageCountOf(const StoryPageInfo& info, int total) {
    const int asked = std::clamp(total, 0, kMostPages);
    FileSystem& files = Stage::get().files();
    int found = 0;
    while (found < asked && files.isFileExist(info.storyFile("story" + std::to_string(found + 1) + "_data.json"))) ++found;
    if (found != total)
        logLine("story page %d: \"total\" is %d, the story has %d page files in a row (at most %d); it has %d pages",
                info.number, total, found, kMostPages, found);
    return found;
}

// ---------------------------------------------------------------- the controls

void StoryNavigation::addBarBoxes(Node* bar) {
    // Coordinates are those of the open bar, whose layer then stands at (0, 0). The 90-wide ends
    // lie over the band and darken it behind the home and close buttons, which sit at 45 and W -
    // 45.
    const float W = page_.info().visibleSize.width, H = page_.info().visibleSize.height;
    ColorLayer* band = ColorLayer::create({0, 0, 0, 150}, W, kBarHeight);
    band->setPosition(0, H - kBarHeight);
    bar->addChild(band);
    for (float x : {0.f, W - 90}) {
        ColorLayer* end = ColorLayer::create({0, 0, 0, 100}, 90, kBarHeight);
        end->setPosition(x, H - kBarHeight);
        bar->addChild(end);
    }
}

void StoryNavigation::addPageList(Node* bar) {
    TableView* list = TableView::create(this, kListSize);
    // pageList_ stays null in this case, so whoever asks for the list must allow for that.
    if (!list) return;
    list->setDirection(ScrollDirection::Horizontal);
    list->setDelegate(this);
    list->setPosition(100, page_.info().visibleSize.height - kBarHeight);
    bar->addChild(list);
    // The cells are loaded before the offset is set, so the scroll position applies to a row that
    // already has its length.
    list->reloadData();
    list->setContentOffset({listOffsetFor(page_.info().number, page_.pageCount()), 0});
    pageList_ = list;
}

void StoryNavigation::buildControls() {
    const float W = page_.info().visibleSize.width, H = page_.info().visibleSize.height;
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    optionButton_ = FrameMenuItem::create("option.png", [this](Ref*) { openBar(); });
    optionButton_->setPosition(W - 50, H - 50);
    menu->addChild(optionButton_);
    page_.addChild(menu, kControlsZ);

    Layer* bar = Layer::create();
    // The bar's children are laid out for (0, 0), its open place; standing kBarHeight higher puts
    // the 100-high strip just above the top edge.
    bar->setPosition(0, kBarHeight);
    page_.addChild(bar, kControlsZ);
    optionBar_ = bar;
    addBarBoxes(bar);
    Menu* buttons = Menu::create();
    buttons->setPosition(0, 0);
    MenuItem* home = FrameMenuItem::create("home.png", [this](Ref* sender) { leave(sender); });
    home->setPosition(45, H - 50);
    MenuItem* cancel = FrameMenuItem::create("cancel.png", [this](Ref*) { closeBar(); });
    cancel->setPosition(W - 45, H - 50);
    buttons->addChild(home);
    buttons->addChild(cancel);
    bar->addChild(buttons);
    addPageList(bar);
}

void StoryNavigation::listenForBackKey() {
    KeyboardListener* keys = KeyboardListener::create();
    keys->onKeyReleased = [this](KeyCode key, Event*) {
        // leaving_ makes a second release during the fade do nothing; without it the menu scene
        // would be built twice.
        if (key == KeyCode::Back && !leaving_) leave(nullptr);
    };
    Stage::get().eventDispatcher().addListener(keys, &page_);
}

// ---------------------------------------------------------------- the option bar

void StoryNavigation::openBar() {
    if (!optionBar_) return;
    AppSound::playEffect(kOpenSound);
    // The close button slides in almost exactly here (W - 45 against W - 50), so the option button
    // is out of action while the bar is open.
    optionButton_->setEnabled(false);
    optionButton_->setVisible(false);
    barOpen_ = true;
    // A tap during a slide ends the earlier movement first. MoveTo then goes on from wherever the
    // bar stands, so two slides never pull against each other.
    optionBar_->stopAllActions();
    optionBar_->runAction(MoveTo::create(kBarSlideSeconds, {0, 0}));
}

void StoryNavigation::closeBar() {
    if (!optionBar_) return;
    AppSound::playEffect(kCloseSound);
    barOpen_ = false;
    optionBar_->stopAllActions();
    optionBar_->runAction(MoveTo::create(kBarSlideSeconds, {0, kBarHeight}));
    optionButton_->setVisible(true);
    optionButton_->setEnabled(true);
}

// ---------------------------------------------------------------- page list cells

int StoryNavigation::numberOfCellsInTableView(TableView*) { return page_.pageCount(); }

// Cells are recycled: the children are made once, for a new cell, and found again by tag. A reused
// cell still carries another page's look, so number, opacity and colour are set on every pass,
// even to their plain values. Index 0 is page 1.
TableViewCell* StoryNavigation::tableCellAtIndex(TableView* table, int index) {
    TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = TableViewCell::create();
        Sprite* picture = Sprite::create();
        picture->setPosition(64, 50);
        cell->addChild(picture, 0, kCellPictureTag);
        ColorLayer* badge = ColorLayer::create({0, 0, 0, 200}, kCellBadge, kCellBadge);
        badge->setPosition(0, 60);
        cell->addChild(badge, 1);
        Label* number = Label::create("", kCellFont, kCellFontSize, {}, TextHAlignment::Center);
        number->setTextColor({255, 255, 255, 255});
        number->enableOutline({0, 0, 0, 255}, 5);
        number->setPosition(15, 75);
        cell->addChild(number, 2, kCellNumberTag);
    }
    const int n = index + 1;
    auto* picture = static_cast<Sprite*>(cell->getChildByTag(kCellPictureTag));
    if (SpriteFrame* frame = Stage::get().assets()->sheets().frame("sum_p" + std::to_string(n) + ".png"))
        picture->setSpriteFrame(frame);
    bool current = n == page_.info().number;
    picture->setOpacity(current ? kDimmed : 255);
    picture->setColor(current ? Color3B{kDimmed, kDimmed, kDimmed} : Color3B::white());
    static_cast<Label*>(cell->getChildByTag(kCellNumberTag))->setString(std::to_string(n));
    return cell;
}

// The current page's cell does not grow, as touching it does nothing. Another cell is raised in
// z-order so that its enlarged picture is drawn over its neighbours.
void StoryNavigation::highlight(TableViewCell* cell, bool on) {
    Node* picture = cell->getChildByTag(kCellPictureTag);
    if (on && cell->getIdx() + 1 == page_.info().number) return;
    if (on) cell->setLocalZOrder(1);
    if (picture) picture->setScale(on ? 1.1f : 1.0f);
}

void StoryNavigation::tableCellHighlight(TableView*, TableViewCell* cell) { highlight(cell, true); }
void StoryNavigation::tableCellUnhighlight(TableView*, TableViewCell* cell) { highlight(cell, false); }

void StoryNavigation::tableCellTouched(TableView*, TableViewCell* cell) {
    const int n = cell->getIdx() + 1;
    // Returns before the sound, so a tap on the page already shown stays silent.
    if (n == page_.info().number) return;
    AppSound::playEffect(kOpenSound);
    turnTo(n);
}

// ---------------------------------------------------------------- changing page and leaving

void StoryNavigation::setNextPage(StoryScene* page) { nextPage_ = page; }

void StoryNavigation::shown() {
    // The flag is cleared at once, so a later call builds nothing. number + 1 needs no range check
    // here, because runPageTurn() sets the flag only when a further page exists.
    if (!buildNextWhenShown_) return;
    buildNextWhenShown_ = false;
    if (!nextPage_ && !turning_ && !leaving_) nextPage_ = StoryScene::create(page_.info().story, page_.info().number + 1);
}

// The posted step of a page change: shows page `target` with a page-turn transition.
void StoryNavigation::runPageTurn(int target) {
    // The back key may have left the story between the turn's start and this step.
    if (leaving_) return;
    if (narration_.caption()) narration_.caption()->setVisible(false);
    const int current = page_.info().number, story = page_.info().story;
    logLine("story page %d: turning to page %d", current, target);
    RefPtr<StoryScene> shown;
    // Only a step to the very next page can use the one built ahead. The local reference is taken
    // before nextPage_ lets go, so the page stays alive until a scene holds it.
    if (target == current + 1 && nextPage_) {
        shown = nextPage_;
        nextPage_ = nullptr;
        // The page after it is built once the turn has finished, not in the frame that starts it.
        shown->navigation().buildNextWhenShown_ = target < shown->pageCount();
    } else {
        // For a jump or a step back the page built ahead is of no use: going from 5 to 3, page 6
        // is destroyed, then page 3 and its successor 4 are created.
        if (nextPage_) {
            nextPage_->destroy();
            nextPage_ = nullptr;
        }
        shown = StoryScene::create(story, target);
        if (target < shown->pageCount()) shown->navigation().setNextPage(StoryScene::create(story, target + 1));
    }
    shown->startScene();
    Stage::get().replaceScene(PageTurnTransition::create(kPageTurnSeconds, sceneHolding(shown.get()), target < current));
}

void StoryNavigation::turnTo(int target) {
    // Once a turn has begun further requests are ignored, so quick taps cannot schedule two.
    if (turning_ || target == page_.info().number) return;
    // With 10 pages, target 11 ends the story; a page built ahead is destroyed before leaving.
    if (target > page_.pageCount()) {
        turning_ = true;
        logLine("nextScene 222");
        if (nextPage_) {
            nextPage_->destroy();
            nextPage_ = nullptr;
            logLine("nextScene 333");
        }
        logLine("nextScene 444");
        leave(nullptr);
        return;
    }
    page_.destroy();
    turning_ = true;
    // The swap waits for a scheduled step, so the touch callback that asked for it can return
    // first; the key lets leave() cancel it.
    page_.scheduleOnce([this, target](float) { runPageTurn(target); }, 0, kTurnKey);
}

void StoryNavigation::leave(Ref* sender) {
    // Checked before this method changes anything, so without a route no sound stops and no flag
    // is set.
    if (!homeRoute()) {
        logLine("StoryNavigation: no way home is set; the story stays");
        return;
    }
    leaving_ = true;
    // A turn may still be waiting; cancelled here, it cannot put a story page in place of the
    // menu.
    page_.unschedule(kTurnKey);
    // Comes before the closing sound, which it would otherwise cut off.
    AppSound::stopAll();
    // The switch keeps its value. StoryPageBuilder::build() raises the volumes while it is off but
    // leaves the switch alone, so the stored choice is still there to be set again.
    PlaySettings::setSoundOn(PlaySettings::soundOn());
    // The music stopped with the story, so a story opened again starts its track afresh.
    StoryMusic::forget();
    AppSound::playEffect(kCloseSound);
    // The back key and the end of the story pass null; the cast then gives null too, and no button
    // is disabled.
    if (auto* item = dynamic_cast<MenuItem*>(sender)) item->setEnabled(false);
    page_.destroy();
    Stage::get().replaceScene(FadeTransition::create(kLeaveFadeSeconds, homeRoute()(), Color3B::black()));
}
