#include "Classes/story/StoryNavigation.h"

#include "Classes/shell/PlaySettings.h"
#include "Classes/story/StoryMusic.h"
#include "Classes/shell/AppSound.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/story/StoryScene.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/fade_transition.h"
#include "engine/runtime/page_turn_transition.h"
#include "engine/runtime/stage.h"
#include "engine/assets/assets.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view.h"

using namespace stage;

namespace {

constexpr const char* kCellFont = "myfont.ttf";
constexpr float kCellFontSize = 25;
constexpr float kCellBadge = 30;
constexpr uint8_t kDimmed = 150;
constexpr const char* kTurnKey = "pageTurn";

std::function<Scene*()>& homeRoute() {
    static std::function<Scene*()> home;
    return home;
}

Scene* sceneHolding(StoryScene* page) {
    Scene* scene = Scene::create();
    scene->addChild(page);
    return scene;
}

void addBarBoxes(StoryScene& page, Node* bar) {
    const float W = page.visibleSize.width, H = page.visibleSize.height;
    ColorLayer* band = ColorLayer::create({0, 0, 0, 150}, W, StoryNavigation::kBarHeight);
    band->setPosition(0, H - StoryNavigation::kBarHeight);
    bar->addChild(band);
    for (float x : {0.f, W - 90}) {
        ColorLayer* end = ColorLayer::create({0, 0, 0, 100}, 90, StoryNavigation::kBarHeight);
        end->setPosition(x, H - StoryNavigation::kBarHeight);
        bar->addChild(end);
    }
}

void addPageList(StoryScene& page, Node* bar) {
    TableView* list = TableView::create(&page, StoryNavigation::kListSize);
    if (!list) return;
    list->setDirection(ScrollDirection::Horizontal);
    list->setDelegate(&page);
    list->setPosition(100, page.visibleSize.height - StoryNavigation::kBarHeight);
    bar->addChild(list);
    list->reloadData();
    list->setContentOffset({StoryNavigation::listOffsetFor(page.pageNumber, page.pageCount), 0});
    page.pageList = list;
}

// Builds page `number` of the story, or null for numbers outside it.
StoryScene* buildPage(int number) { return StoryScene::create(number); }

// The posted step of a page change: shows page `target` with a page-turn transition.
void runPageTurn(StoryScene& page, int target) {
    // The back key may have left the story between the turn's start and this step.
    if (page.leaving) return;
    if (page.caption) page.caption->setVisible(false);
    const int current = page.pageNumber;
    logLine("story page %d: turning to page %d", current, target);
    RefPtr<StoryScene> shown;
    if (target == current + 1 && page.nextPage) {
        shown = page.nextPage;
        page.nextPage = nullptr;
        // The page after it is built once the turn has finished, not in the frame that starts it.
        shown->buildNextWhenShown = target < shown->pageCount;
    } else {
        if (page.nextPage) {
            page.nextPage->destroy();
            page.nextPage = nullptr;
        }
        shown = buildPage(target);
        if (target < shown->pageCount) shown->nextPage = buildPage(target + 1);
    }
    shown->startScene();
    Stage::get().replaceScene(
        PageTurnTransition::create(StoryNavigation::kPageTurnSeconds, sceneHolding(shown.get()), target < current));
}

}  // namespace

namespace StoryNavigation {

void setHomeRoute(std::function<Scene*()> home) { homeRoute() = std::move(home); }

float listOffsetFor(int page, int count) {
    if (page >= count - 3) return 826 - float(count) * kCellSize.width;
    if (page > 4) return float(4 - page) * kCellSize.width;
    return 0;
}

void buildControls(StoryScene& page) {
    const float W = page.visibleSize.width, H = page.visibleSize.height;
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    page.optionButton = FrameMenuItem::create("option.png", [&page](Ref*) { page.menuOptionCallback(nullptr); });
    page.optionButton->setPosition(W - 50, H - 50);
    menu->addChild(page.optionButton);
    page.addChild(menu, kControlsZ);

    Layer* bar = Layer::create();
    bar->setPosition(0, kBarHeight);
    page.addChild(bar, kControlsZ);
    page.optionBar = bar;
    addBarBoxes(page, bar);
    Menu* buttons = Menu::create();
    buttons->setPosition(0, 0);
    MenuItem* home = FrameMenuItem::create("home.png", [&page](Ref* sender) { page.menuHomeCallback(sender); });
    home->setPosition(45, H - 50);
    MenuItem* cancel = FrameMenuItem::create("cancel.png", [&page](Ref* sender) { page.menuCancelCallback(sender); });
    cancel->setPosition(W - 45, H - 50);
    buttons->addChild(home);
    buttons->addChild(cancel);
    bar->addChild(buttons);
    addPageList(page, bar);
}

void openBar(StoryScene& page) {
    AppSound::playEffect(kOpenSound);
    page.optionButton->setEnabled(false);
    page.optionButton->setVisible(false);
    page.optionBarOpen = true;
    page.optionBar->stopAllActions();
    page.optionBar->runAction(MoveTo::create(kBarSlideSeconds, {0, 0}));
}

void closeBar(StoryScene& page) {
    AppSound::playEffect(kCloseSound);
    page.optionBarOpen = false;
    page.optionBar->stopAllActions();
    page.optionBar->runAction(MoveTo::create(kBarSlideSeconds, {0, kBarHeight}));
    page.optionButton->setVisible(true);
    page.optionButton->setEnabled(true);
}

TableViewCell* cellAt(StoryScene& page, TableView* table, int index) {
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
    bool current = n == page.pageNumber;
    picture->setOpacity(current ? kDimmed : 255);
    picture->setColor(current ? Color3B{kDimmed, kDimmed, kDimmed} : Color3B::white());
    static_cast<Label*>(cell->getChildByTag(kCellNumberTag))->setString(std::to_string(n));
    return cell;
}

void highlight(StoryScene& page, TableViewCell* cell, bool on) {
    Node* picture = cell->getChildByTag(kCellPictureTag);
    if (on && cell->getIdx() + 1 == page.pageNumber) return;
    if (on) cell->setLocalZOrder(1);
    if (picture) picture->setScale(on ? 1.1f : 1.0f);
}

void touched(StoryScene& page, TableViewCell* cell) {
    const int n = cell->getIdx() + 1;
    if (n == page.pageNumber) return;
    AppSound::playEffect(kOpenSound);
    page.nextScene(n);
}

void turnTo(StoryScene& page, int target) {
    if (page.pageTurning || target == page.pageNumber) return;
    if (target > page.pageCount) {
        page.pageTurning = true;
        logLine("nextScene 222");
        if (page.nextPage) {
            page.nextPage->destroy();
            page.nextPage = nullptr;
            logLine("nextScene 333");
        }
        logLine("nextScene 444");
        leave(page, nullptr);
        return;
    }
    page.destroy();
    page.pageTurning = true;
    page.scheduleOnce([&page, target](float) { runPageTurn(page, target); }, 0, kTurnKey);
}

void leave(StoryScene& page, Ref* sender) {
    if (!homeRoute()) {
        logLine("StoryNavigation: no way home is set; the story stays");
        return;
    }
    page.leaving = true;
    page.unschedule(kTurnKey);
    AppSound::stopAll();
    PlaySettings::setSoundOn(PlaySettings::soundOn());
    // The music stopped with the story, so a story opened again starts its track afresh.
    StoryMusic::forget();
    AppSound::playEffect(kCloseSound);
    if (auto* item = dynamic_cast<MenuItem*>(sender)) item->setEnabled(false);
    page.destroy();
    Stage::get().replaceScene(FadeTransition::create(kLeaveFadeSeconds, homeRoute()(), Color3B::black()));
}

}  // namespace StoryNavigation
