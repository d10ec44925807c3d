// The puzzle game's thought bubble, as a child sees it: whichever character comes forward to ask,
// the bubble shows the wanted picture beside its head, not over it. What the bubble hides is
// measured in drawn pixels: the screen drawn with and without a node differs only where it shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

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

class PuzzleBubble : public GameFixture {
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

TEST_F(PuzzleBubble, LeavesTheHeadOfEveryCharacterWhoAsksFree) {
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
        // Whichever character comes forward to ask, the bubble keeps off its head.
        Vec2 askingAt = asking->getPosition();
        for (Node* one : puzzle->characters) {
            Vec2 was = one->getPosition();
            uint8_t opacity = one->getOpacity();
            one->setPosition(askingAt);
            one->setOpacity(255);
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
            one->setOpacity(opacity);
            Box head{whole.left, whole.bottom + (whole.top - whole.bottom) * 0.55f, whole.right, whole.top};
            int headPixels = 0, covered = 0;
            eachPixel(head, [&](int x, int y) {
                if (same(noBubble, noOne, x, y)) return;
                ++headPixels;
                if (!same(shown, noBubble, x, y)) ++covered;
            });
            ASSERT_GT(headPixels, 2000) << "the asking character's head is drawn";
            std::printf("covered %d of %d\n", covered, headPixels);
            EXPECT_LE(covered, headPixels / 50) << "the bubble covers " << covered << " of the head's " << headPixels << " pixels";
        }
    }
}
