// Where the figures of two games stand, as a child sees them on the screen: the fruit game's
// child keeps its basket whole on the screen and its body in sight round its face; the puzzle
// game's waiting characters stay hidden while one asks, and its thought bubble leaves the asking
// character's head free. What is hidden is measured in drawn pixels: the screen drawn with and
// without a node differs only where it shows.
#include <gtest/gtest.h>

#include <functional>

#include "Classes/games/fruit/GameFruit.h"
#include "Classes/games/puzzle/GamePuzzle.h"
#include "Classes/games/puzzle/PuzzleScenery.h"
#include "engine/base/random.h"
#include "engine/render/render_backend.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"

using app_testing::GameFixture;
using stage::Node;
using stage::PixelBuffer;
using stage::Vec2;

namespace {

struct Box {
    float left, bottom, right, top;
    bool holds(float x, float y) const { return x >= left && x < right && y >= bottom && y < top; }
};

Box boxOf(const Node* node) {
    stage::Size size = node->getContentSize();
    Vec2 low = node->convertToWorldSpace({0, 0}), high = node->convertToWorldSpace({size.width, size.height});
    return {std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x), std::max(low.y, high.y)};
}

bool same(const PixelBuffer& a, const PixelBuffer& b, int x, int y) {
    stage::Color4B p = a.at(x, 614 - 1 - y), q = b.at(x, 614 - 1 - y);
    return p.r == q.r && p.g == q.g && p.b == q.b;
}

// Calls `visit` for every screen pixel inside `box`.
void eachPixel(const Box& box, const std::function<void(int, int)>& visit) {
    for (int y = std::max(0, int(box.bottom)); y < std::min(614, int(box.top)); ++y)
        for (int x = std::max(0, int(box.left)); x < std::min(1024, int(box.right)); ++x) visit(x, y);
}

}  // namespace

class GameLayouts : public GameFixture {
protected:
    // The screen as drawn now with `hidden` out of sight (their visibility restored after).
    PixelBuffer drawnWithout(const std::vector<Node*>& hidden) {
        std::vector<bool> was;
        for (Node* n : hidden) {
            was.push_back(n->isVisible());
            n->setVisible(false);
        }
        PixelBuffer pixels = driver().capture();
        for (size_t i = 0; i < hidden.size(); ++i) hidden[i]->setVisible(was[i]);
        return pixels;
    }
};

TEST_F(GameLayouts, TheFruitChildsBasketShowsWholeAndItsFaceLeavesMostOfItsBodyInSight) {
    openGame(6);
    startRunPastCountdown();
    auto* fruit = layer<GameFruit>();
    ASSERT_NE(fruit, nullptr);
    Node* basket = findShowing("kid_basket.png");
    ASSERT_NE(basket, nullptr);
    Box b = boxOf(basket);
    EXPECT_GE(b.bottom, 0) << "the basket stands on the screen's bottom edge, not below it";
    EXPECT_LE(b.right, 1024);

    Node* kid = fruit->kidSprite;
    Node* face = fruit->faceSprite;
    ASSERT_NE(face, nullptr);
    PixelBuffer none = drawnWithout({kid});
    PixelBuffer bodyOnly = drawnWithout({face, basket, fruit->basketFruit});
    PixelBuffer withFace = drawnWithout({basket, fruit->basketFruit});
    int body = 0, underFace = 0;
    eachPixel(boxOf(kid), [&](int x, int y) {
        if (same(bodyOnly, none, x, y)) return;
        ++body;
        if (!same(withFace, bodyOnly, x, y)) ++underFace;
    });
    ASSERT_GT(body, 4000) << "the child's body is drawn";
    EXPECT_LE(underFace, body * 3 / 10) << "the face hides " << underFace << " of the body's " << body << " pixels";
}

TEST_F(GameLayouts, PuzzleCharactersWaitOutOfSightAndTheBubbleLeavesTheAskingOnesHeadFree) {
    launchPastLogo();
    for (int theme : {PuzzleScenery::kFenny, PuzzleScenery::kNuvik}) {
        GamePuzzle* puzzle = nullptr;
        for (int seed = 1; seed < 40 && !puzzle; ++seed) {
            stage::randomSeed(uint64_t(seed));
            showGame(5);
            startRun();
            if (layer<GamePuzzle>()->sceneryTheme == theme) puzzle = layer<GamePuzzle>();
        }
        ASSERT_NE(puzzle, nullptr) << "no seed gives scenery " << theme;
        SCOPED_TRACE(PuzzleScenery::nameOf(theme));
        // The first character has hopped forward and its bubble has grown.
        stepSeconds(5);
        ASSERT_TRUE(puzzle->thinkBubble->isVisible());
        Node* asking = puzzle->characters[size_t(puzzle->currentCharacter)];
        std::vector<Node*> waiting;
        for (Node* c : puzzle->characters)
            if (c != asking) waiting.push_back(c);
        ASSERT_EQ(waiting.size(), 7u);

        PixelBuffer all = driver().capture();
        PixelBuffer noneWaiting = drawnWithout(waiting);
        int showing = 0, checked = 0;
        eachPixel(boxOf(waiting.front()), [&](int x, int y) {
            ++checked;
            if (!same(all, noneWaiting, x, y)) ++showing;
        });
        ASSERT_GT(checked, 10000);
        EXPECT_LE(showing, checked / 100) << "pixels of the waiting characters in sight";

        // Whichever character comes forward to ask, the bubble keeps off its head.
        Vec2 askingAt = asking->getPosition();
        for (Node* one : puzzle->characters) {
            Vec2 was = one->getPosition();
            one->setPosition(askingAt);
            std::vector<Node*> others;
            for (Node* c : puzzle->characters)
                if (c != one) others.push_back(c);
            PixelBuffer shown = drawnWithout(others);
            others.push_back(puzzle->thinkBubble);
            PixelBuffer noBubble = drawnWithout(others);
            others.push_back(one);
            PixelBuffer noOne = drawnWithout(others);
            Box whole = boxOf(one);
            one->setPosition(was);
            Box head{whole.left, whole.bottom + (whole.top - whole.bottom) * 0.55f, whole.right, whole.top};
            int headPixels = 0, covered = 0;
            eachPixel(head, [&](int x, int y) {
                if (same(noBubble, noOne, x, y)) return;
                ++headPixels;
                if (!same(shown, noBubble, x, y)) ++covered;
            });
            ASSERT_GT(headPixels, 2000) << "the asking character's head is drawn";
            EXPECT_LE(covered, headPixels / 50) << "the bubble covers " << covered << " of the head's " << headPixels << " pixels";
        }
    }
}
