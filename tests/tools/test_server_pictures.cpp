// The start-up server's pictures as the menu and the promotion popup show them: the header button's
// title can be read, and the popup's text ribbon hides nothing of the promotion's picture.
#include <gtest/gtest.h>

#include <vector>

#include "tools/content/painter.h"

namespace {

bool isWhite(const content::Rgba& c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// The runs of consecutive rows holding white pixels between columns `left` and `right`.
std::vector<int> whiteRowRuns(const content::Canvas& c, int left, int right) {
    std::vector<int> runs;
    bool inRun = false;
    for (int y = 0; y < c.height(); ++y) {
        bool white = false;
        for (int x = left; x < right && !white; ++x) white = isWhite(c.at(x, y));
        if (white && !inRun) runs.push_back(0);
        if (white) ++runs.back();
        inRun = white;
    }
    return runs;
}

// A picture as the generator makes it for a scenario of the start-up server.
content::Look serverLook(const char* look, const char* symbol) {
    content::Look made;
    made.look = look;
    made.theme = "popup";
    made.symbol = symbol;
    return made;
}

TEST(ServerPictures, AHeaderButtonsLongTitleGoesOnTwoReadableLines) {
    content::Look look = serverLook("button", "gift");
    look.title = "More apps";
    const content::Canvas button = content::paint(look, 112, 62);
    // The title keeps to the right of the symbol.
    const std::vector<int> lines = whiteRowRuns(button, 56, 112);
    ASSERT_EQ(lines.size(), 2u) << "\"More\" over \"apps\"";
    for (int height : lines) EXPECT_GE(height, 9) << "letters a child's parent can read, not 6 px";

    look.title = "Video";
    const content::Canvas shortTitle = content::paint(look, 112, 62);
    const std::vector<int> line = whiteRowRuns(shortTitle, 56, 112);
    ASSERT_EQ(line.size(), 1u) << "a word that fits stays on one line";
    EXPECT_GE(line[0], 9);
}

TEST(ServerPictures, APromotionsRibbonHidesNothingOfItsPicture) {
    content::Look look = serverLook("photo", "star");
    look.name = "promo_stories.png";
    // The popup prints its text 396 px above the picture's bottom; the ribbon is 12 % of the height.
    look.captionAt = 396;
    const int width = 720, height = 460;
    const content::Canvas picture = content::paint(look, width, height);
    const int ribbonBottom = int(height - look.captionAt + 0.06f * height) + 1;
    int whiteAbove = 0, whiteBelow = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isWhite(picture.at(x, y))) ++(y < ribbonBottom ? whiteAbove : whiteBelow);
    EXPECT_EQ(whiteAbove, 0) << "no cloud under or above the ribbon";
    EXPECT_GT(whiteBelow, 1000) << "the clouds are drawn whole under it";
}

}  // namespace
