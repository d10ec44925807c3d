// GamePuzzle (game 5): a hidden-object search. A busy scenery (one of two, each run the other) is
// strewn with 63 small pictures at several depths, many of them repeated. Ten times a character
// hops in with a thought bubble showing one picture; tapping that very picture (not a look-alike)
// pops it, wins its card, makes the child figure and the character jump for joy and sends the
// character away. A picture not found for a while pulses as a hint. The sceneries' tables live in
// PuzzleScenery, the deal of a run in PuzzleBoard.
#pragma once

#include <array>

#include "Classes/frame/GameScene.h"
#include "Classes/games/puzzle/PuzzleBoard.h"

namespace stage {
class Sprite;
}  // namespace stage

class GamePuzzle : public GameScene {
public:
    // Node names, for finding the play field's parts in the scene graph.
    static constexpr const char* kPlayLayerName = "playLayer";
    static constexpr const char* kBubbleName = "thinkBubble";
    static constexpr const char* kBubbleItemName = "bubbleItem";
    static constexpr const char* kKidName = "kid";
    // The particle burst of a find sits above the play field and the cards.
    static constexpr int kBurstZ = 15;
    // Action tags on an item: its hint pulse and the pop of its find.
    static constexpr int kHintActionTag = 1;
    static constexpr int kPopActionTag = 2;

    // Use create: the frame builds the game through initWithIndex.
    GamePuzzle();
    static GamePuzzle* create(int gameIndex) { return createGame<GamePuzzle>(gameIndex); }

protected:
    // ---- the frame's hooks
    bool buildPlayField() override;
    // Starts a run in the other scenery: its layers, the figures, the items.
    void gameBegin() override;
    // Starts the next turn when none is under way, or ends the run after the tenth find.
    void gameStep(float dt) override;
    // Taps count while the item asked for is still there to be found.
    bool acceptsTouch(const stage::Touch& touch) const override;
    void onPlayTouchBegan(stage::Touch* touch) override;

public:
    // ---- the steps of a turn
    void makeCharacters();
    void questItems();
    void playAskSound();
    void playFoundSound();
    void callCard();
    void selfRemover(stage::Node* item);
    void nextNumber();
    void setHint(stage::Node* item);

    // ---- state (names as the game's rules speak of them)
    stage::Node* playLayer = nullptr;
    int sceneryTheme = PuzzleScenery::kFenny;
    PuzzleBoard board{engineRandom()};
    stage::Sprite* kidSprite = nullptr;
    std::array<stage::Sprite*, PuzzleBoard::kCharacterCount> characters{};
    stage::Sprite* thinkBubble = nullptr;
    stage::Sprite* bubbleItem = nullptr;
    std::array<stage::Sprite*, PuzzleBoard::kItemCount> items{};
    int turnIndex = 0;
    int currentCharacter = 0;
    int questIndex = 0;
    int foundCount = 0;
    bool isBusy = false;

private:
    void buildScenery();
    void buildKidCharactersAndBubble();
    void makeItems();
    void makePositions();
    // Brings the current character in after `characterDelay` seconds, grows its bubble after
    // `bubbleDelay` and has it ask after `askDelay`.
    void bringCharacterIn(float characterDelay, float bubbleDelay, float askDelay);
    void burstStarsAt(stage::Vec2 at);
    // The item asked for now, or null once it is found.
    stage::Sprite* wantedItem() const;
};
