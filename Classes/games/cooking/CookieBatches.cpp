/*
 * Keeps the rules of baking in batches: which kind comes next, who eats, and when a batch is won
 * or lost. Serving or burning a cookie lowers the live count. A fully served batch wins a card and
 * strikes its entry from the list. burn moves on by itself when the last live cookie burns, while
 * after serving the caller has to ask startNextBatchIfDone.
 */
#include "Classes/games/cooking/CookieBatches.h"

#include <cmath>
#include <utility>

namespace {
constexpr float kDegrees = 180.0f / 3.14159265f;
}  // namespace

CookieBatches::CookieBatches(RandomSource random) : random_(std::move(random)) {
    for (int k = 0; k < kSlotCount; ++k) slotOrder[size_t(k)] = k;
}

// A negative tag counts as no cookie.
CookieBatches::Tap CookieBatches::tapOn(int tag) {
    if (tag < 0) return Tap::Nothing;
    switch (stageOf(tag)) {
        case kRaw:
        case kBaking: return Tap::TooEarly;
        case kDone: return Tap::Serve;
        default: return Tap::Burnt;
    }
}

void CookieBatches::startGame() {
    nextEater = 0;
    cardsWon = 0;
    cookieIndex = 0;
    batchSize = kFirstBatchSize;
    cookiesLive = cookiesServed = 0;
    // The first batch comes without the eaters' voices.
    voiceDone = {true, true};
    shuffleWith(random_, slotOrder, 0, kSlotCount);
    for (int i = 0; i < kEntryCount; ++i) cookieList[size_t(i)] = i % kKindCount;
    // The two blocks are shuffled separately, so each holds every kind once.
    shuffleWith(random_, cookieList, 0, kKindCount);
    shuffleWith(random_, cookieList, kKindCount, kKindCount);
}

int CookieBatches::batchKind() const {
    int kind = cookieList[size_t(cookieIndex)];
    return kind < 0 ? 0 : kind;
}

CookieBatches::Serve CookieBatches::serve() {
    Serve served;
    served.eater = nextEater;
    // Read before a win overwrites the entry below.
    served.kind = batchKind();
    nextEater = 1 - nextEater;
    cookiesLive -= 1;
    cookiesServed += 1;
    if (cookiesServed == batchSize) {
        cookieList[size_t(cookieIndex)] = kWonEntry;
        cardsWon += 1;
        // Whole division: the size grows by one after every third card.
        batchSize = cardsWon / 3 + kFirstBatchSize;
        served.batchWon = true;
        served.gameWon = cardsWon == kCardsPerGame;
    }
    return served;
}

bool CookieBatches::burn() {
    cookiesLive -= 1;
    if (cookiesLive != 0) return false;
    // The voices stay as they were: a batch lost to burning brings no new ones.
    setUpNextBatch();
    return true;
}

bool CookieBatches::startNextBatchIfDone() {
    if (cookiesLive != 0 || cardsWon >= kCardsPerGame) return false;
    setUpNextBatch();
    voiceDone = {false, false};
    return true;
}

void CookieBatches::setUpNextBatch() {
    cookiesLive = cookiesServed = 0;
    getNextItem();
}

// True only on an eater's first call per batch that has voices.
bool CookieBatches::claimVoice(int eater) {
    bool& done = voiceDone[size_t(eater == 0 ? 0 : 1)];
    if (done) return false;
    done = true;
    return true;
}

// Searches onward from the current entry and wraps round, skipping won ones; if all are won, the
// index stays.
void CookieBatches::getNextItem() {
    int next = cookieIndex + 1 >= kEntryCount ? 0 : cookieIndex + 1;
    if (cookieList[size_t(next)] != kWonEntry) {
        cookieIndex = next;
        return;
    }
    for (int i = next + 1; i < kEntryCount; ++i) {
        if (cookieList[size_t(i)] != kWonEntry) {
            cookieIndex = i;
            return;
        }
    }
    for (int i = 0; i <= next; ++i) {
        if (cookieList[size_t(i)] != kWonEntry) {
            cookieIndex = i;
            return;
        }
    }
}

// The angle is shifted so that landingPoint with turn 0 gives back the slot's own point.
CookieBatches::SlotPolar CookieBatches::slotPolar(stage::Size pan, int slot) {
    stage::Vec2 point = kSlotPoints[size_t(slot < 0 || slot >= kSlotCount ? 0 : slot)];
    float dx = pan.width / 2 - point.x;
    float dy = pan.height / 2 - point.y;
    return {std::sqrt(dx * dx + dy * dy), std::atan2(dx, dy) * kDegrees - 90};
}

// Drops the fraction and adds three full turns: 370.6 becomes 1090, and -30 becomes 1050, still
// positive.
float CookieBatches::turnFor(float panRotation) { return float(int(panRotation) % 360 + 1080); }

// `pan` is the pan's centre here.
stage::Vec2 CookieBatches::landingPoint(stage::Vec2 pan, SlotPolar polar, float turn) {
    float a = (polar.angle + turn) / kDegrees;
    return {pan.x - polar.distance * std::cos(a), pan.y + polar.distance * std::sin(a)};
}
