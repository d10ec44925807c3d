#include "bench/scenes/magic_workload.h"

#include <string>

#include "Classes/games/magic/GameMagic.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"

namespace bench {

namespace {
constexpr int kSkyFrames = 120;
constexpr int kThrowFrames = 20;
constexpr int kDrops = 12;
}  // namespace

void MagicWorkload::prepareFrame(int frame) {
    if (frame % kSkyFrames == 0) fillSky();
    if (frame % kThrowFrames == 0) throwAtADrop(frame);
}

void MagicWorkload::fillSky() {
    GameMagic& m = *game_;
    m.rules.foundCount = 0;
    if (m.cards().count() >= m.cards().slotCount()) m.cards().forgetWonCards();
    // Let the game make its own drops, quickly, until the sky holds a dozen.
    while (int(m.dropLayer->getChildrenCount()) < kDrops) m.makeDrop();
    for (int i = 0; i < kDrops; ++i) m.dropLayer->getChildren()[size_t(i)]->setPositionX(150.0f + 70.0f * float(i));
}

void MagicWorkload::throwAtADrop(int frame) {
    // A tap on a drop, as the child makes it; every third drop is the wanted one, so finds come too.
    GameMagic& m = *game_;
    const auto& drops = m.dropLayer->getChildren();
    if (drops.empty()) return;
    stage::Node* drop = drops[size_t(frame / kThrowFrames) % drops.size()];
    if (frame % (3 * kThrowFrames) == 0 && m.rules.wantedKind >= 0) drop->setTag(m.rules.wantedKind * 10 + 1);
    stage::Vec2 at = drop->getPosition();
    stage::Stage::get().queueTouch(stage::TouchPhase::Began, 0, at);
    stage::Stage::get().queueTouch(stage::TouchPhase::Ended, 0, at);
}

}  // namespace bench
