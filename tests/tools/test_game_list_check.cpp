// The menu sheet held against the game table: one thumbnail for each shipped game, named as the
// menu names it; a missing one and one for no game are each named.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/content-check/check/game_list_check.h"

namespace {

std::vector<std::string> shippedThumbnails() {
    std::vector<std::string> names = {"english_g_1.png", "english_g_2.png"};
    for (int n = 3; n <= 10; ++n) names.push_back("english_g_" + std::to_string(n) + "-1.png");
    return names;
}

TEST(GameListCheck, TheMenuSheetHoldsAThumbnailForEachGameOfTheTable) {
    EXPECT_TRUE(contentcheck::isMenuSheet("data_main.plist"));
    EXPECT_FALSE(contentcheck::isMenuSheet("game0_0_en/data_item.plist"));
    std::vector<std::string> frames = shippedThumbnails();
    frames.push_back("english_f.png");
    EXPECT_EQ(contentcheck::thumbnailFaults(frames), std::vector<std::string>{});
}

TEST(GameListCheck, AMissingThumbnailAndOneForNoGameAreNamed) {
    std::vector<std::string> frames = shippedThumbnails();
    std::erase(frames, "english_g_7-1.png");
    frames.push_back("english_g_11-1.png");
    EXPECT_EQ(contentcheck::thumbnailFaults(frames),
              (std::vector<std::string>{"no thumbnail english_g_7-1.png for game 6 (fruit)",
                                        "thumbnail english_g_11-1.png belongs to no game of the game table"}));
}

}  // namespace
