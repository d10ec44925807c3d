/*
 * Keeps the flight's distance, route and plane states as plain values that the scene reads and
 * changes through calls. startRun resets them; advance moves the distance, and nextItem extends
 * the route from nextItemX.
 */
#include "Classes/games/airplane/AirplaneFlight.h"

#include <algorithm>
#include <utility>

AirplaneFlight::AirplaneFlight(RandomSource random) : random_(std::move(random)) {}

void AirplaneFlight::startRun(const std::array<int, kSlotCount>& order) {
    itemOrder = order;
    numbers.startRun();
    distance = 0;
    nextRainbowAt = kFirstRainbowAt;
    nextItemX = kFirstItemX;
    isStuck = isFever = isShielded = isGameOver = false;
    isIntro = true;
}

bool AirplaneFlight::advance(float dt) {
    distance += dt * speed();
    if (distance < nextRainbowAt) return false;
    nextRainbowAt += kRainbowPeriod;
    return true;
}

AirplaneFlight::RouteItem AirplaneFlight::nextItem() {
    RouteItem item;
    // The draws run in a fixed order (height, kind, number, gap), so reordering them changes the
    // route a seed gives.
    item.at.y = random_() % 2 ? kHighY : kLowY;
    item.at.x = nextItemX;
    // Of 50 values, 0 to 5 give a booster, 6 to 20 a storm cloud and the other 29 a number.
    int m = draw(50);
    // Storm clouds leave more room after them than the small items do.
    float gap = 150;
    if (m < 6) {
        item.kind = ItemKind::Booster;
    } else if (m < 21) {
        item.kind = ItemKind::StormCloud;
        gap = 300;
    } else {
        item.kind = ItemKind::Number;
        item.slot = numbers.getNextItem();
    }
    nextItemX += gap + 20.0f * float(draw(10));
    return item;
}

FiveInARow::Pickup AirplaneFlight::collect(int slot) {
    FiveInARow::Pickup pickup = numbers.collect(clampSlot(slot));
    if (pickup == FiveInARow::Pickup::RunWon) {
        isFever = false;
        isGameOver = true;
    }
    return pickup;
}

AirplaneFlight::StormEffect AirplaneFlight::meetStormCloud() {
    // The shield is tested first, so it wins even when a booster is taken while it lasts.
    if (isShielded) return StormEffect::None;
    if (isFever || isStuck) return StormEffect::Zapped;
    isStuck = true;
    return StormEffect::Stunned;
}

bool AirplaneFlight::takeBooster() {
    if (isFever) return false;
    isFever = true;
    return true;
}

void AirplaneFlight::endStuck() {
    isStuck = false;
    isShielded = true;
}

void AirplaneFlight::endFever() {
    isFever = false;
    isShielded = true;
}

AirplaneFlight::SkyHalves AirplaneFlight::skyHalves() const {
    // At distance 0 the halves stand at 0 and 1023; at 1023 the left one jumps from the far left
    // to 1023 and the right one stands at 0.
    return {1023.0f - float(int(distance + 1023) % 2046), 1023.0f - float(int(distance) % 2046)};
}

stage::Vec2 AirplaneFlight::steer(stage::Vec2 origin, stage::Vec2 touchStart, stage::Vec2 touchNow) {
    stage::Vec2 to = origin + (touchNow - touchStart);
    return {std::clamp(to.x, kSteerArea.minX(), kSteerArea.maxX()), std::clamp(to.y, kSteerArea.minY(), kSteerArea.maxY())};
}

stage::Rect AirplaneFlight::hitBox(const stage::Rect& b) {
    return {b.origin.x + 100, b.origin.y + 50, b.size.width - 200, b.size.height - 100};
}
