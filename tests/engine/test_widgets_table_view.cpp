// Table views driven like a child would: drags and taps on the stage's virtual clock. Cells are made
// only for what is in view and reused as they scroll by; content dragged past an edge springs back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/scene/line.h"
#include "engine/scene/table_view.h"
#include "test_widgets_fixture.h"

using namespace stage;
using widgets_test::WidgetTest;

namespace {

// Data source and delegate that count what the table asks for and hears.
class Cells : public TableViewDataSource, public TableViewDelegate {
public:
    Cells(int count, Size size) : count_(count), size_(size) {}

    Size tableCellSizeForIndex(TableView*, int) override { return size_; }
    int numberOfCellsInTableView(TableView*) override { return count_; }
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        ++asked;
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            // Something to draw, across the middle of the cell.
            cell->addChild(Line::create({0, size_.height / 2}, {size_.width, size_.height / 2}, 10));
            ++made;
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { unhighlighted.push_back(cell->getIdx()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    void setCount(int count) { count_ = count; }

    int made = 0, asked = 0, scrolls = 0;
    std::vector<int> touched, highlighted, unhighlighted;

private:
    int count_;
    Size size_;
};

std::set<int> shownIndices(const TableView* table) {
    std::set<int> out;
    for (Node* child : table->getContainer()->getChildren()) out.insert(static_cast<TableViewCell*>(child)->getIdx());
    return out;
}

class TableViewTest : public WidgetTest {
protected:
    // The story player's page list: 824 x 100, horizontal, 128 x 80 cells, at (100, H - 100).
    TableView* makePageList(Cells& cells) {
        TableView* table = TableView::create(&cells, {824, 100});
        table->setDirection(ScrollDirection::Horizontal);
        table->setDelegate(&cells);
        table->setPosition(100, 514);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
    // A vertical list of 300 x 200 at (100, 100) over 50-high rows.
    TableView* makeList(Cells& cells) {
        TableView* table = TableView::create(&cells, {300, 200});
        table->setDelegate(&cells);
        table->setPosition(100, 100);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
};

}  // namespace

TEST_F(TableViewTest, MakesOnlyAScreenfulOfCellsAndReusesThemWhileScrolling) {
    Cells cells(100, {300, 50});
    TableView* table = makeList(cells);
    // Top-down: the first rows are in view at the start.
    EXPECT_EQ(shownIndices(table), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(table->getContentOffset().y, 200 - 100 * 50);

    for (float y = table->getContentOffset().y; y <= 0; y += 7) {
        table->setContentOffset({0, y});
        // Rows in view: those between (5000 + y - 200) and (5000 + y) from the top.
        int first = int(std::floor((5000 + y - 200) / 50));
        int last = int(std::ceil((5000 + y) / 50)) - 1;
        std::set<int> expected;
        for (int i = std::max(first, 0); i <= std::min(last, 99); ++i) expected.insert(i);
        ASSERT_EQ(shownIndices(table), expected) << "offset " << y;
        for (int idx : expected) {
            Vec2 origin = table->getContainer()->convertToWorldSpace(table->cellAtIndex(idx)->getPosition());
            ASSERT_NEAR(origin.y, 100 + y + 5000 - 50.0f * (idx + 1), 1e-2f) << "row " << idx;
        }
    }
    table->setContentOffset({0, 0});
    EXPECT_EQ(shownIndices(table), (std::set<int>{96, 97, 98, 99}));
    EXPECT_LE(cells.made, 5);
    EXPECT_GE(cells.asked, 100);
}

TEST_F(TableViewTest, DraggingThroughTheListReusesCells) {
    Cells cells(40, {128, 80});
    TableView* table = makePageList(cells);
    for (int i = 0; i < 12; ++i) {
        driver.drag({800, 560}, {300, 560}, 20);
        driver.stepSeconds(1);
    }
    EXPECT_EQ(table->getContentOffset().x, 824 - 40 * 128);
    EXPECT_TRUE(shownIndices(table).count(39));
    EXPECT_LE(cells.made, 9);
    EXPECT_GT(cells.asked, 40);
    EXPECT_EQ(table->getShownCellCount() + table->getFreeCellCount(), cells.made);
    EXPECT_TRUE(cells.touched.empty());
}

TEST_F(TableViewTest, ContentDraggedPastAnEdgeSpringsBackInside) {
    struct Case {
        const char* name;
        Vec2 from, to;
        float expectedRest;
    };
    for (const Case& c : {Case{"past the start", {200, 560}, {500, 560}, 0},
                          Case{"past the end", {800, 560}, {200, 560}, 824 - 20 * 128}}) {
        Cells cells(20, {128, 80});
        TableView* table = makePageList(cells);
        if (c.expectedRest < 0) table->setContentOffset({c.expectedRest, 0});
        float start = table->getContentOffset().x;

        driver.press(c.from);
        for (int step = 1; step <= 10; ++step) driver.move(c.from + (c.to - c.from) * (step / 10.0f));
        float held = table->getContentOffset().x - start;
        float fingerMoved = c.to.x - c.from.x;
        // Held past the edge, the content follows the finger only part of the way.
        EXPECT_GT(std::abs(held), 50) << c.name;
        EXPECT_LT(std::abs(held), std::abs(fingerMoved)) << c.name;
        EXPECT_TRUE(table->isDragging());

        driver.stepFrames(30);
        driver.release(c.to);
        EXPECT_TRUE(driver.stepUntil([&] { return !table->isScrolling(); }, 2)) << c.name;
        EXPECT_EQ(table->getContentOffset().x, c.expectedRest) << c.name;
        EXPECT_EQ(table->getContentOffset().y, 0) << c.name;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, AFlingCoastsOnAndStopsInsideTheBounds) {
    Cells cells(60, {128, 80});
    TableView* table = makePageList(cells);
    driver.press({700, 560});
    for (int step = 1; step <= 5; ++step) driver.move({700 - 60.0f * step, 560});
    float atRelease = table->getContentOffset().x;
    EXPECT_EQ(atRelease, -300);
    driver.release({400, 560});
    driver.stepFrames(10);
    EXPECT_LT(table->getContentOffset().x, atRelease - 100);
    EXPECT_TRUE(driver.stepUntil([&] { return !table->isScrolling(); }, 5));
    float rest = table->getContentOffset().x;
    EXPECT_LT(rest, atRelease - 300);
    EXPECT_EQ(table->clampedOffset({rest, 0}).x, rest);
}

TEST_F(TableViewTest, AFingerOnMovingContentCatchesIt) {
    Cells cells(60, {128, 80});
    TableView* table = makePageList(cells);
    driver.drag({700, 560}, {400, 560}, 5);
    driver.stepFrames(3);
    driver.press({500, 560});
    float caught = table->getContentOffset().x;
    driver.stepFrames(30);
    EXPECT_EQ(table->getContentOffset().x, caught);
    driver.release({500, 560});
}

TEST_F(TableViewTest, ATapTouchesTheCellUnderTheFingerAndADragDoesNot) {
    Cells cells(20, {128, 80});
    TableView* table = makePageList(cells);
    // Cell 2 spans x 256..384 of the list, which starts at x 100.
    driver.tap({100 + 320, 554});
    EXPECT_EQ(cells.touched, std::vector<int>{2});
    EXPECT_EQ(cells.highlighted, std::vector<int>{2});
    EXPECT_EQ(cells.unhighlighted, std::vector<int>{2});

    driver.drag({100 + 64, 554}, {100 + 200, 554}, 10);
    driver.stepSeconds(1);
    EXPECT_EQ(cells.touched, std::vector<int>{2});
    EXPECT_EQ(cells.highlighted, (std::vector<int>{2, 0}));
    EXPECT_EQ(cells.unhighlighted, (std::vector<int>{2, 0}));

    // Outside the view nothing is touched and the touch goes on to others.
    driver.tap({50, 554});
    driver.tap({500, 400});
    EXPECT_EQ(cells.touched, std::vector<int>{2});
    EXPECT_GT(cells.scrolls, 0);
    (void)table;
}

TEST_F(TableViewTest, ContentOffsetPutsTheChosenPageInView) {
    struct Case {
        int page;  // from 1
        int count;
        float offset;
        int firstShown, lastShown;
    };
    // The page list's own rule: p > 4 → (4 − p) × 128; p ≥ count − 3 → 826 − count × 128.
    for (const Case& c : {Case{10, 20, (4 - 10) * 128.0f, 6, 12}, Case{19, 20, 826 - 20 * 128.0f, 13, 19},
                          Case{2, 20, 0, 0, 6}}) {
        Cells cells(c.count, {128, 80});
        TableView* table = makePageList(cells);
        table->setContentOffset({c.offset, 0});
        std::set<int> shown = shownIndices(table);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(*shown.begin(), c.firstShown) << "page " << c.page;
        EXPECT_EQ(*shown.rbegin(), c.lastShown) << "page " << c.page;
        EXPECT_NE(table->cellAtIndex(c.page - 1), nullptr) << "page " << c.page;
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, DrawingIsClippedToTheView) {
    Cells cells(20, {128, 80});
    TableView* table = makePageList(cells);
    table->setContentOffset({-60, 0});
    drawOnly(table);
    ASSERT_FALSE(backend.batches.empty());
    for (const auto& batch : backend.batches) {
        EXPECT_TRUE(batch.clipped);
        // The view in target pixels (y down): x 100..924, the top 100 rows.
        EXPECT_EQ(batch.clip, (PixelRect{100, 0, 824, 100}));
    }
}

TEST_F(TableViewTest, ReloadInsertAndRemoveFollowTheDataSource) {
    Cells cells(10, {300, 50});
    TableView* table = makeList(cells);
    cells.setCount(2);
    table->reloadData();
    EXPECT_EQ(shownIndices(table), (std::set<int>{0, 1}));
    // A list shorter than its view rests against the top.
    EXPECT_EQ(table->getContentOffset().y, 100);
    EXPECT_EQ(table->getContainer()->convertToWorldSpace(table->cellAtIndex(0)->getPosition()).y, 100 + 150);

    cells.setCount(10);
    table->reloadData();
    table->setContentOffset(table->minContainerOffset());
    TableViewCell* second = table->cellAtIndex(2);
    cells.setCount(9);
    table->removeCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(1), second);
    EXPECT_EQ(table->getCellCount(), 9);
    cells.setCount(10);
    table->insertCellAtIndex(0);
    EXPECT_EQ(table->cellAtIndex(2), second);
    EXPECT_EQ(table->getCellCount(), 10);
    // The offset stays, so the rows below the new one are what is in view.
    EXPECT_EQ(shownIndices(table), (std::set<int>{1, 2, 3, 4}));
}
