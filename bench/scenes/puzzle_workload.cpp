/*
 * Works from the frame number and the game's current state: hints go up on frame 0, a touch is
 * queued when the wanted item can be found, and an effect is shown every sixth frame.
 */
#include "bench/scenes/puzzle_workload.h"

#include "Classes/games/puzzle/GamePuzzle.h"
#include "engine/runtime/stage.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kBurstFrames = 6;
constexpr int kLastFind = 8;
}  // namespace

void PuzzleWorkload::prepareFrame(int frame) {
    GamePuzzle& game = *game_;
    if (frame == 0)
        for (int i = 0; i < PuzzleBoard::kFindCount; ++i)
            if (game.items[size_t(i)]) game.setHint(game.items[size_t(i)]);
    stage::Sprite* wanted = game.items[size_t(game.questIndex)];
    bool asked = game.isBusy && game.bubbleItem->isVisible() && wanted && !wanted->getActionByTag(GamePuzzle::kPopActionTag);
    // A touch is still queued at a foundCount of 7, but none at 8.
    if (asked && game.foundCount < kLastFind) {
        stage::Vec2 at = game.playLayer->convertToWorldSpace(wanted->getPosition());
        stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, at);
        stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, at);
    }
    // Frames 0, 6 and 54 give x = 600, 624 and 816; frame 60 starts again at 600.
    if (frame % kBurstFrames == 0) game.showEffect({600.0f + float(frame % 60) * 4, 300});
}

}  // namespace bench
