// Widgets drawn on the software target, checked by what is on screen: a nine-slice keeps its corner
// pictures unstretched, a progress bar shows only its share, a table view shows nothing outside itself.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/nine_slice.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"
#include "engine/scene/table_view.h"
#include "render_fixture.h"

using namespace stage;

namespace {

constexpr int kScreenHeight = 614;

// Tests here use world coordinates with y upwards, while pixel rows count from the top, so at()
// flips them: y 0 reads row 613 and y 613 reads row 0.
class WidgetPixels : public stage::testing::RenderFixture {
protected:
    // The pixel at world point (x, y) (origin bottom left).
    Color4B at(const PixelBuffer& pixels, int x, int y) const { return pixels.at(x, kScreenHeight - 1 - y); }
};

// Allows small rounding differences in each channel. Alpha is compared too, so a clear pixel does
// not pass for opaque black.
bool near(Color4B a, Color4B b) {
    return std::abs(a.r - b.r) < 8 && std::abs(a.g - b.g) < 8 && std::abs(a.b - b.b) < 8 && std::abs(a.a - b.a) < 8;
}

// Any two of these colours differ by at least 127 in some channel, far beyond the tolerance of
// near().
constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
constexpr Color4B kGrey{128, 128, 128, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

// 30 x 30: 10-pixel corners in four colours, grey edges, white centre.
Image cornersPicture() {
    Image image = Image::filled(30, 30, kGrey);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            // Image rows count from the top, so small y is the top edge here, unlike in the
            // probes.
            bool left = x < 10, right = x >= 20, top = y < 10, bottom = y >= 20;
            if (top && left) image.setPixel(x, y, kRed);
            if (top && right) image.setPixel(x, y, kGreen);
            if (bottom && left) image.setPixel(x, y, kBlue);
            if (bottom && right) image.setPixel(x, y, kYellow);
            if (!left && !right && !top && !bottom) image.setPixel(x, y, kWhite);
        }
    }
    return image;
}

}  // namespace

TEST_F(WidgetPixels, NineSliceKeepsCornersAndStretchesTheRest) {
    writePicture("corners.png", cornersPicture());
    // The insets match the 10-pixel corners painted into the picture.
    NineSlice* panel = NineSlice::create("corners.png", {10, 10, 10, 10});
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint({0, 0});
    panel->setPreferredSize({300, 120});
    PixelBuffer pixels = drawAlone(panel);
    struct Probe {
        int x, y;
        Color4B expected;
        const char* what;
    };
    // In a 300 x 120 panel the right corners start at x 290 and the top ones at y 110. Plain
    // stretching would widen a corner to 100 pixels, turning the probe at (13, 3) blue instead of
    // grey.
    for (const Probe& p : {Probe{3, 116, kRed, "top-left corner"}, Probe{296, 116, kGreen, "top-right corner"},
                           Probe{3, 3, kBlue, "bottom-left corner"}, Probe{296, 3, kYellow, "bottom-right corner"},
                           Probe{7, 7, kBlue, "corner keeps its 10 pixels"}, Probe{13, 3, kGrey, "bottom edge"},
                           Probe{150, 116, kGrey, "top edge"}, Probe{3, 60, kGrey, "left edge"},
                           Probe{150, 60, kWhite, "centre"}, Probe{250, 90, kWhite, "centre away from the middle"},
                           Probe{305, 60, kClear, "nothing outside"}}) {
        EXPECT_TRUE(near(at(pixels, p.x, p.y), p.expected)) << p.what;
    }
}

TEST_F(WidgetPixels, ProgressBarShowsOnlyItsShare) {
    writePicture("bar.png", Image::filled(100, 20, kRed));
    ProgressBar* bar = ProgressBar::create("bar.png");
    ASSERT_NE(bar, nullptr);
    bar->setType(ProgressType::Bar);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    // The full bar covers x 10..110 and y 10..30, so probes at y 20 run through its middle.
    bar->setPosition(10, 10);
    for (float percent : {0.0f, 50.0f, 100.0f}) {
        bar->setPercentage(percent);
        PixelBuffer pixels = drawAlone(bar);
        // At 50 % the edge is at x 60: x 57 must be red and x 63 clear. Staying 3 pixels away
        // avoids blended edge pixels.
        int edge = 10 + int(percent);
        // At 0 % the inner probe would fall at x 7, left of the bar, so only the clear side is
        // checked.
        if (percent > 0) {
            EXPECT_TRUE(near(at(pixels, edge - 3, 20), kRed)) << percent << " %";
        }
        EXPECT_TRUE(near(at(pixels, edge + 3, 20), kClear)) << percent << " %";
    }
}

namespace {

class SolidCells : public TableViewDataSource {
public:
    // Cells are 80 wide but their picture is 78, leaving a 2-pixel gap after each.
    Size tableCellSizeForIndex(TableView*, int) override { return {80, 50}; }
    int numberOfCellsInTableView(TableView*) override { return 10; }
    TableViewCell* tableCellAtIndex(TableView* table, int) override {
        TableViewCell* cell = table->dequeueCell();
        // A reused cell already has its sprite; adding another would stack them.
        if (cell) return cell;
        cell = TableViewCell::create();
        Sprite* fill = Sprite::create("cell.png");
        fill->setAnchorPoint({0, 0});
        cell->addChild(fill);
        return cell;
    }
};

}  // namespace

TEST_F(WidgetPixels, TableViewShowsNothingOutsideItsView) {
    // Has to exist before reloadData, since building a cell loads it and uses the sprite
    // unchecked.
    writePicture("cell.png", Image::filled(78, 50, kGreen));
    // The table is given a pointer to this object, so it must outlive the table's use of it.
    SolidCells cells;
    TableView* table = TableView::create(&cells, {200, 50});
    table->setDirection(ScrollDirection::Horizontal);
    table->setPosition(100, 100);
    table->reloadData();
    table->setContentOffset({-30, 0});
    PixelBuffer pixels = drawAlone(table);
    // Cell 0 now spans x 70..150 but the view starts at 100; cell 2 runs past its right end at 300.
    EXPECT_TRUE(near(at(pixels, 90, 125), kClear));
    EXPECT_TRUE(near(at(pixels, 103, 125), kGreen));
    EXPECT_TRUE(near(at(pixels, 296, 125), kGreen));
    // Cell 2's picture covers x 230..308, so without clipping this pixel would be green.
    EXPECT_TRUE(near(at(pixels, 304, 125), kClear));
    // The view's top is at y 150, so this probes just above it.
    EXPECT_TRUE(near(at(pixels, 200, 153), kClear));
}
