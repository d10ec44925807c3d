// The way into the stories from the main menu (the story player itself leaves it open): a book
// button beside the game grid opens a small shelf holding a cover for each story found in the
// content (probing "story0_<n>_en/story1_data.json" from 0 up to the first one missing), a switch for
// automatic play and a close button. Choosing a cover sets the story and fades into its first page.
#pragma once

#include <vector>

#include "engine/scene/layer.h"

namespace stage {
class Menu;
class MenuItem;
}  // namespace stage

class StoryShelf : public stage::Layer {
public:
    static constexpr int kMostStories = 100;
    static constexpr float kFadeSeconds = 3;
    static constexpr const char* kBookPicture = "story_book.png";

    // The menu holding the book button (at the right of the grid); `open` runs when it is tapped.
    static stage::Menu* makeBookMenu(std::function<void()> open);
    // The stories the content holds, in order.
    static std::vector<int> findStories();

    // A shelf over the visible area; autoreleased.
    static StoryShelf* create();
    bool init() override;

    // Opens story `story` at its first page, fading from the menu.
    void chooseStory(int story);
    // Flips the stored automatic-play setting.
    void toggleAutoPlay();
    void close();
    // Covers on the shelf.
    int coverCount() const { return covers_; }

private:
    void addCovers(const std::vector<int>& stories);
    void showAutoPlayState();

    stage::Menu* menu_ = nullptr;
    stage::MenuItem* autoOn_ = nullptr;
    stage::MenuItem* autoOff_ = nullptr;
    int covers_ = 0;
};
