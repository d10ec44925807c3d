// The puzzle game played headless in both sceneries: a scripted child who looks at the picture in
// the thought bubble, finds the same picture in the scenery and taps the part of it that shows
// wins all ten cards; the turns, the hints and the misses behave as the rules say.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <map>
#include <set>

#include "Classes/games/puzzle/GamePuzzle.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "tests/app/game_fixture.h"
#include "tests/children/puzzle_child.h"

using app_testing::GameFixture;
using stage::Node;
using stage::Sprite;
using stage::Vec2;

using children::PuzzleChild;

class PuzzleGame : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        openGame(5);
    }

    GamePuzzle* puzzle() const { return layer<GamePuzzle>(); }
    Node* playLayer() const { return findNamed(GamePuzzle::kPlayLayerName); }

    // Opens the game afresh with `seed` and starts its run.
    void openWithSeed(int seed) {
        stage::randomSeed(uint64_t(seed));
        showGame(5);
        startRun();
    }
    // A seed whose run plays in `theme`'s scenery.
    int seedFor(int theme) {
        for (int seed = 1; seed < 40; ++seed) {
            openWithSeed(seed);
            if (puzzle()->sceneryTheme == theme) return seed;
        }
        ADD_FAILURE() << "no seed gives scenery " << theme;
        return 1;
    }

    // Waits for the bubble to ask, then taps the picture it shows; false when nothing was asked.
    bool findAsked(PuzzleChild& child, float patience = 10) {
        if (!stepUntil([&] { return child.askedFor() != nullptr; }, patience)) return false;
        size_t same = child.tapAsked(driver());
        if (same != 1) ADD_FAILURE() << same << " pictures like the one asked for";
        return same > 0;
    }
};

TEST_F(PuzzleGame, AScriptedChildFindsTenPicturesInBothSceneries) {
    for (int theme : {PuzzleScenery::kFenny, PuzzleScenery::kNuvik}) {
        for (int run = 0; run < (theme == PuzzleScenery::kFenny ? 2 : 1); ++run) {
            int seed = run == 0 ? seedFor(theme) : 100;
            if (run > 0) {
                openWithSeed(seed);
                if (puzzle()->sceneryTheme != theme) continue;
            }
            // The scenery's own pictures are on screen.
            std::string firstLayer = std::string(PuzzleScenery::nameOf(theme)) + "_bg1.png";
            PuzzleChild child(puzzle());
            float played = 0;
            while (played < 200 && !puzzle()->isEnding()) {
                if (puzzle()->isBusy && child.askedFor()) {
                    findAsked(child);
                    played += 1 / 60.f;
                    if (puzzle()->foundCount == 3 && theme == PuzzleScenery::kNuvik) screenshot("puzzle-find");
                }
                stepFrames(6);
                played += 0.1f;
            }
            ASSERT_TRUE(puzzle()->isEnding()) << "scenery " << theme << ": found " << puzzle()->foundCount;
            ASSERT_EQ(puzzle()->cards().count(), 10);
            // The cards are the ten pictures asked for, in their order.
            for (int i = 0; i < 10; ++i) EXPECT_EQ(puzzle()->cards().won()[size_t(i)].value, puzzle()->board.itemValues[size_t(i)]) << i;
            auto* row = dynamic_cast<stage::Menu*>(puzzle()->coverLayer->getChildByTag(RewardCards::kCardMenuTag));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->getChildrenCount(), 10u);
            std::printf("scenery %s, seed %d: ten pictures found in %.1f s of play\n", PuzzleScenery::nameOf(theme), seed,
                        played);
        }
    }
}

TEST_F(PuzzleGame, EachSceneryShowsItsLayersAndPutsItsItemsOnItsTable) {
    for (int theme : {PuzzleScenery::kFenny, PuzzleScenery::kNuvik}) {
        seedFor(theme);
        stepFrames(2);
        std::set<std::pair<float, float>> table;
        for (const PuzzleScenery::Zone& zone : PuzzleScenery::zones(theme))
            for (PuzzleScenery::Point p : zone.positions) table.insert({p.x, p.y});
        int atOrigin = 0, onTable = 0;
        for (Sprite* item : puzzle()->items) {
            Vec2 at = item->getPosition();
            if (at == Vec2(0, 0) && item->getScale() == 1) ++atOrigin;
            else if (table.count({at.x, at.y})) ++onTable;
        }
        EXPECT_EQ(onTable, PuzzleScenery::scatteredItemCount(theme)) << theme;
        EXPECT_EQ(atOrigin, theme == PuzzleScenery::kFenny ? 4 : 0) << theme;
        // The pictures of the scenery's layers, and none of the other one's.
        int own = 0, other = 0;
        for (Node* node : playLayer()->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(node);
            if (!sprite) continue;
            for (int t : {0, 1})
                for (const PuzzleScenery::Layer& layer : PuzzleScenery::layers(t))
                    if (stage::SpriteFrame* frame = stage::Stage::get().assets()->sheets().frame(layer.frame);
                        frame && sprite->isFrameDisplayed(frame))
                        (t == theme ? own : other) += 1;
        }
        EXPECT_EQ(own, int(PuzzleScenery::layers(theme).size())) << theme;
        EXPECT_EQ(other, 0) << theme;
    }
}

TEST_F(PuzzleGame, TheFirstTwoCharactersComeBackInTurnsNineAndTenAndReturnToTheirPlace) {
    openWithSeed(3);
    PuzzleChild child(puzzle());
    PuzzleScenery::Point wait = PuzzleScenery::characterWaitAt(puzzle()->sceneryTheme);
    std::vector<int> turns;
    while (puzzle()->foundCount < 10) {
        ASSERT_TRUE(findAsked(child)) << "turn " << turns.size();
        turns.push_back(puzzle()->currentCharacter);
        // The character thanks, hops away and is back on its waiting place (the pop, 1 s of joy and
        // 1.5 s of hopping after the tap).
        stepSeconds(3.2f);
        Sprite* character = puzzle()->characters[size_t(turns.back())];
        EXPECT_NEAR(character->getPositionX(), wait.x, 0.5f) << "turn " << turns.size();
    }
    ASSERT_EQ(turns.size(), 10u);
    EXPECT_EQ(std::set<int>(turns.begin(), turns.begin() + 8).size(), 8u);
    EXPECT_EQ(turns[8], turns[0]);
    EXPECT_EQ(turns[9], turns[1]);
    EXPECT_EQ(heardCount("game0_5_en/game_find_1.mp3"), 10);
    EXPECT_EQ(heardCount("game0_5_en/game_find_2.mp3"), 10);
    // The first character asks 2.45 s into the run (the voice starts it); later ones 0.45 s into
    // their turn, which begins 2.5 s after the find before (whose thanks come 1 s after it).
    std::map<std::string, std::vector<double>> at;
    for (const stage::HeardSound& sound : heard()) at[sound.file].push_back(sound.startSeconds);
    const auto& asks = at["game0_5_en/game_find_1.mp3"];
    const auto& thanks = at["game0_5_en/game_find_2.mp3"];
    ASSERT_FALSE(at["game0_5_en/voice.mp3"].empty());
    EXPECT_NEAR(asks[0] - at["game0_5_en/voice.mp3"].back(), 2.45, 0.05);
    for (size_t turn = 1; turn < 10; ++turn) EXPECT_NEAR(asks[turn] - thanks[turn - 1], 1.95, 0.05) << "turn " << turn;
    // After the tenth find (2.9 s ago) the child keeps its happy face; the ending comes 3 s after it.
    EXPECT_EQ(puzzle()->faceSprite->getSpriteFrame(), stage::Stage::get().assets()->sheets().frame("face1"));
    EXPECT_FALSE(puzzle()->isEnding());
    stepSeconds(0.3f);
    EXPECT_TRUE(puzzle()->isEnding());
}

TEST_F(PuzzleGame, AnItemNotFoundPulsesAfterElevenSecondsThenSevenForTheNext) {
    openWithSeed(5);
    Sprite* first = puzzle()->items[0];
    float rest = first->getScale();
    stepSeconds(10.5f);
    EXPECT_FLOAT_EQ(first->getScale(), rest);
    stepSeconds(0.8f);
    EXPECT_GT(first->getScale(), 1.05f) << "no hint pulse 11 s after the start";
    PuzzleChild child(puzzle());
    ASSERT_TRUE(findAsked(child));
    // The next item pulses 7 s after it is asked for (2.5 s after the find).
    stepSeconds(2.6f);
    Sprite* second = puzzle()->items[1];
    ASSERT_NE(second, nullptr);
    float secondRest = second->getScale();
    stepSeconds(6.5f);
    EXPECT_FLOAT_EQ(second->getScale(), secondRest);
    stepSeconds(0.8f);
    EXPECT_NE(second->getScale(), secondRest);
}

TEST_F(PuzzleGame, ALookAlikeOrASecondTapWinsNothingMore) {
    openWithSeed(7);
    PuzzleChild child(puzzle());
    const stage::SpriteFrame* asked = nullptr;
    ASSERT_TRUE(stepUntil([&] { return (asked = child.askedFor()) != nullptr; }, 10));
    // A decoy made to look like the wanted picture, away from it: tapping it is a miss.
    Sprite* decoy = puzzle()->items[40];
    Sprite* wanted = puzzle()->items[0];
    decoy->setSpriteFrame(const_cast<stage::SpriteFrame*>(asked));
    decoy->setPosition(wanted->getPosition() + Vec2{wanted->getPosition().x > 500 ? -300.f : 300.f, 0});
    int taps = heardCount("sound/game_base_5.mp3");
    tap(decoy->getPosition());
    stepSeconds(0.5f);
    EXPECT_EQ(heardCount("sound/game_base_5.mp3"), taps + 1);
    EXPECT_EQ(heardCount("sound/game_base_7.mp3"), 0);
    EXPECT_NE(puzzle()->items[0], nullptr);
    // Two quick taps on the wanted one: one find, one card, and the child and the character jump
    // for joy on the spot.
    Sprite* kid = puzzle()->kidSprite;
    Sprite* asking = puzzle()->characters[size_t(puzzle()->currentCharacter)];
    const float kidRest = kid->getPositionY(), askingRest = asking->getPositionY();
    tap(child.visiblePointOf(wanted));
    stepFrames(7);
    tap(child.visiblePointOf(wanted));
    float kidHighest = kidRest, askingHighest = askingRest;
    for (int f = 0; f < 40; ++f, stepFrames(1)) {
        kidHighest = std::max(kidHighest, kid->getPositionY());
        askingHighest = std::max(askingHighest, asking->getPositionY());
    }
    EXPECT_GT(kidHighest, kidRest + 10) << "the child jumps for joy at the find";
    EXPECT_GT(askingHighest, askingRest + 10) << "the character who asked jumps for joy";
    stepSeconds(3 - 47.0f / 60);
    EXPECT_EQ(heardCount("sound/game_base_7.mp3"), 1);
    EXPECT_EQ(puzzle()->foundCount, 1);
    EXPECT_EQ(puzzle()->cards().count(), 1);
    EXPECT_EQ(puzzle()->items[0], nullptr);
}
