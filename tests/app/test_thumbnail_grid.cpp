// The menu's grid of thumbnails for any number of games: ten stand where the design puts them, and
// any other count fits the screen's two rows without two thumbnails over each other.
#include <gtest/gtest.h>

#include "Classes/menu/ThumbnailGrid.h"

namespace {

// Passed to layout as the screen's height; the width of 1024 appears only in the bounds checks
// below.
constexpr float kHeight = 614;
// Size of a thumbnail at scale 1; the checks multiply it by each place's scale.
constexpr float kThumbnailWidth = 180, kThumbnailHeight = 116;

// Pins the exact centres for ten games at full scale. The design's rows are measured down from the
// top while y grows upwards, so they are subtracted from the height: thumbnail 7 is in column 7 %
// 5 = 2 of the lower row, at x 511 and y 614 - 512 = 102.
TEST(ThumbnailGrid, TenGamesFillTheDesignsFiveColumnsAndTwoRows) {
    std::vector<ThumbnailGrid::Place> places = ThumbnailGrid::layout(10, kHeight);
    ASSERT_EQ(places.size(), 10u);
    const float x[] = {122, 316, 511, 707, 902};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(places[size_t(i)].centre.x, x[i % 5]) << i;
        EXPECT_EQ(places[size_t(i)].centre.y, kHeight - (i < 5 ? 386 : 512)) << i;
        EXPECT_EQ(places[size_t(i)].scale, 1) << i;
    }
}

// Tries counts below, at and above what two full-scale rows of five hold, odd ones included.
TEST(ThumbnailGrid, AnyCountFitsTheScreenWithoutOverlapsInGameOrder) {
    for (int count : {1, 2, 3, 7, 9, 11, 12, 15, 20}) {
        std::vector<ThumbnailGrid::Place> places = ThumbnailGrid::layout(count, kHeight);
        ASSERT_EQ(int(places.size()), count);
        for (int i = 0; i < count; ++i) {
            const ThumbnailGrid::Place& p = places[size_t(i)];
            float halfW = kThumbnailWidth * p.scale / 2, halfH = kThumbnailHeight * p.scale / 2;
            EXPECT_GE(p.centre.x - halfW, 0) << count << " games, thumbnail " << i;
            EXPECT_LE(p.centre.x + halfW, 1024) << count << " games, thumbnail " << i;
            EXPECT_GE(p.centre.y - halfH, 0) << count << " games, thumbnail " << i;
            for (int j = 0; j < i; ++j) {
                const ThumbnailGrid::Place& q = places[size_t(j)];
                // Two thumbnails are clear of each other once their centres are a full thumbnail
                // apart on either axis. Using p's scale for both relies on one layout having one
                // scale.
                bool apart = std::abs(p.centre.x - q.centre.x) >= kThumbnailWidth * p.scale ||
                             std::abs(p.centre.y - q.centre.y) >= kThumbnailHeight * p.scale;
                EXPECT_TRUE(apart) << count << " games: thumbnails " << j << " and " << i << " overlap";
                // Row by row, left to right.
                EXPECT_TRUE(q.centre.y > p.centre.y || (q.centre.y == p.centre.y && q.centre.x < p.centre.x))
                    << count << " games: thumbnail " << i << " comes before " << j;
            }
        }
    }
}

// Two rows of five are full at ten, so eleven needs six columns: indexes 0 to 5 form the top row,
// index 10 falls in the lower one, and everything shrinks to fit the width.
TEST(ThumbnailGrid, AnEleventhGameOpensASixthColumn) {
    EXPECT_EQ(ThumbnailGrid::columnsFor(10), 5);
    EXPECT_EQ(ThumbnailGrid::columnsFor(11), 6);
    std::vector<ThumbnailGrid::Place> places = ThumbnailGrid::layout(11, kHeight);
    ASSERT_EQ(places.size(), 11u);
    EXPECT_EQ(places[5].centre.y, places[0].centre.y) << "the top row holds six";
    EXPECT_LT(places[10].centre.y, places[0].centre.y) << "the eleventh stands in the bottom row";
    EXPECT_LT(places[10].scale, 1);
}

}  // namespace
