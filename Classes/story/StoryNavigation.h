// Moving through a story from one page: the option button and the option bar that slides down with
// home, close and the page list of thumbnails (the current page dimmed and scrolled into view); page
// changes with a page-turn transition and the next page built in advance; and the way out to the
// main menu (home, the back key, or going past the last page) with a fade through black. Serves as
// the page list's data source and delegate.
#pragma once

#include <functional>

#include "engine/base/ref.h"
#include "engine/scene/table_view.h"

class StoryNarration;
struct StoryPageInfo;
class StoryScene;
namespace stage {
class MenuItem;
class Node;
class Ref;
class Scene;
}  // namespace stage

class StoryNavigation : public stage::TableViewDataSource, public stage::TableViewDelegate {
public:
    static constexpr float kBarHeight = 100;
    static constexpr float kBarSlideSeconds = 0.2f;
    static constexpr float kPageTurnSeconds = 1.0f;
    static constexpr float kLeaveFadeSeconds = 3.0f;
    static constexpr int kControlsZ = 100;
    static constexpr int kCellPictureTag = 10;
    static constexpr int kCellNumberTag = 11;
    static constexpr stage::Size kCellSize{128, 80};
    static constexpr stage::Size kListSize{824, 100};
    static constexpr const char* kOpenSound = "sound/ui_base_1.mp3";
    static constexpr const char* kCloseSound = "sound/ui_base_2.mp3";

    // Where leaving a story goes (a new main menu). Set once at launch (AppDelegate), so that the
    // story player does not know the menu, which opens the stories.
    static void setHomeRoute(std::function<stage::Scene*()> home);
    // The page list's first offset: the current page `page` of `count` in view.
    static float listOffsetFor(int page, int count);
    // A story has at most this many pages: the thumbnail atlas and the page list are made for a
    // picture book, and each page is a file of its own.
    static constexpr int kMostPages = 100;
    // The story's page count: its "total", but no more than kMostPages and than the page files
    // there are, counted from page 1 up to the first one missing (logged when it differs).
    static int pageCountOf(const StoryPageInfo& info, int total);

    StoryNavigation(StoryScene& page, const StoryNarration& narration);
    ~StoryNavigation() override;

    // The option button, the option bar (hidden above the screen) and the page list.
    void buildControls();
    // The back key leaves the story.
    void listenForBackKey();

    // ---- the option bar
    void openBar();
    void closeBar();
    bool barOpen() const { return barOpen_; }
    stage::MenuItem* optionButton() const { return optionButton_; }
    stage::Node* optionBar() const { return optionBar_; }
    stage::TableView* pageList() const { return pageList_; }

    // ---- changing page and leaving
    // Turns to page `target`; past the last page the story ends.
    void turnTo(int target);
    // Back to the main menu; `sender` (a button, or null) is disabled.
    void leave(stage::Ref* sender);
    // The page is on screen: a page shown by a forward turn builds its next page now.
    void shown();
    bool turning() const { return turning_; }
    bool leaving() const { return leaving_; }
    StoryScene* nextPage() const { return nextPage_.get(); }
    void setNextPage(StoryScene* page);

    // ---- the page list's data source and delegate
    int numberOfCellsInTableView(stage::TableView* table) override;
    stage::Size tableCellSizeForIndex(stage::TableView*, int) override { return kCellSize; }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, int index) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void scrollViewDidScroll(stage::ScrollView*) override {}
    void scrollViewDidZoom(stage::ScrollView*) override {}

private:
    void addBarBoxes(stage::Node* bar);
    void addPageList(stage::Node* bar);
    void runPageTurn(int target);
    void highlight(stage::TableViewCell* cell, bool on);

    StoryScene& page_;
    const StoryNarration& narration_;
    stage::MenuItem* optionButton_ = nullptr;
    stage::Node* optionBar_ = nullptr;
    stage::TableView* pageList_ = nullptr;
    bool barOpen_ = false;
    bool turning_ = false;
    bool leaving_ = false;
    // Set on a page shown by a forward turn: it builds its next page once the turn has finished.
    bool buildNextWhenShown_ = false;
    stage::RefPtr<StoryScene> nextPage_;
};
