// Moving through a story: the option button and the option bar that slides down with home, close
// and the page list of thumbnails (the current page dimmed and scrolled into view); page changes
// with a page-turn transition and the next page built in advance; and the way out to the main menu
// (home, the back key, or going past the last page) with a fade through black.
#pragma once

#include <functional>

#include "engine/base/geometry.h"

class StoryScene;
namespace stage {
class Ref;
class Scene;
class TableView;
class TableViewCell;
}  // namespace stage

namespace StoryNavigation {

constexpr float kBarHeight = 100;
constexpr float kBarSlideSeconds = 0.2f;
constexpr float kPageTurnSeconds = 1.0f;
constexpr float kLeaveFadeSeconds = 3.0f;
constexpr int kControlsZ = 100;
constexpr int kCellPictureTag = 10;
constexpr int kCellNumberTag = 11;
constexpr stage::Size kCellSize{128, 80};
constexpr stage::Size kListSize{824, 100};
constexpr const char* kOpenSound = "sound/ui_base_1.mp3";
constexpr const char* kCloseSound = "sound/ui_base_2.mp3";

// Where leaving a story goes (a new main menu). Set once at launch (AppDelegate), so that the story
// player does not know the menu, which opens the stories.
void setHomeRoute(std::function<stage::Scene*()> home);

// The option button, the option bar (hidden above the screen) and the page list.
void buildControls(StoryScene& page);
// The page list's first offset: the current page `page` of `count` in view.
float listOffsetFor(int page, int count);

// ---- the option bar
void openBar(StoryScene& page);
void closeBar(StoryScene& page);

// ---- page list cells
stage::TableViewCell* cellAt(StoryScene& page, stage::TableView* table, int index);
void highlight(StoryScene& page, stage::TableViewCell* cell, bool on);
void touched(StoryScene& page, stage::TableViewCell* cell);

// ---- changing page and leaving
// Turns to page `target`; past the last page the story ends.
void turnTo(StoryScene& page, int target);
// Back to the main menu; `sender` (a button, or null) is disabled.
void leave(StoryScene& page, stage::Ref* sender);

}  // namespace StoryNavigation
