/*
 * Passes the solo from member to member every 90 frames, writing the rules' state first and then
 * calling setSoloing.
 */
#include "bench/scenes/band_workload.h"

#include "Classes/games/band/GameBand.h"

namespace bench {

namespace {
constexpr int kSoloFrames = 90;
constexpr int kWinFrames = 45;
constexpr int kBurstFrames = 6;
}  // namespace

void BandWorkload::prepareFrame(int frame) {
    GameBand& b = *game_;
    // Frames 0 to 89 give member 0 and 90 to 179 member 1, wrapping after the last, so frame 135
    // wins member 1's solo.
    int member = (frame / kSoloFrames) % GameBand::kMembers;
    if (frame % kSoloFrames == 0) {
        b.rules.cardsWon = 0;
        if (b.cards().count() >= b.cards().slotCount()) b.cards().forgetWonCards();
        b.rules.soloState[member] = 1;
        b.rules.isWaiting = false;
        b.setSoloing(true, member);
    }
    // Halfway through each solo the child taps the soloist.
    if (frame % kSoloFrames == kWinFrames && b.rules.isSoloing(member)) b.winSolo(member);
    if (frame % kBurstFrames == 0) b.showEffect({600.0f + float(frame % 60) * 4, 300});
}

}  // namespace bench
