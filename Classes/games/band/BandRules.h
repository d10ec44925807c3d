// The band game's rules without a scene: a one-second clock that waits 7 to 11 s between solos, gives
// each soloist 15 s, takes the soloists in a shuffled order of the six members, and counts the solos
// won (ten end the run). Timers are whole seconds: a tick's time is truncated off them. Random numbers
// come from the source it is given.
#pragma once

#include <array>

#include "Classes/frame/RandomSource.h"

class BandRules {
public:
    static constexpr int kMembers = 6;
    static constexpr int kSolosPerRun = 10;
    static constexpr int kSoloSeconds = 15;

    enum class Tick {
        Nothing,
        SoloStarted,  // `soloist` begins a solo
        SoloLost,     // the solo ran out untapped (the soloist is passed on)
        RunWon,       // ten solos won
    };

    explicit BandRules(RandomSource random) : random_(std::move(random)) {}

    // A new run: the first solo 10 s away, the members in a fresh shuffled order.
    void begin();
    // One tick of the clock (`dt` seconds, normally 1).
    Tick tick(float dt);
    // The member a tap wins, given which members' pictures the tap is on (checked 0 to 5; the first
    // one hit that is not soloing ends the check); -1 for none.
    int soloistTapped(const std::array<bool, kMembers>& touched) const;
    // The solo of `member` is won: the next soloist comes up, the wait starts again.
    void winSolo(int member);

    bool isSoloing(int member) const { return soloState[member] == 1; }

    std::array<int, kMembers> order{};
    std::array<int, kMembers> soloState{};
    int orderIndex = 0;
    int soloist = 0;
    int soloTimer = 0;
    int waitTimer = 10;
    int cardsWon = 0;
    bool isWaiting = true;

private:
    void endSolo(int member);

    RandomSource random_;
};
