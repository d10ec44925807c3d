/*
 * Takes the sprite frame shown in the bubble, collects the play layer's sprites with that same
 * frame and taps the first of them at its least covered point. A tap is tried only while the game
 * is busy and the bubble is fully up. The bubble is read anew for each tap.
 */
#include "tests/children/puzzle_child.h"

#include "Classes/games/puzzle/GamePuzzle.h"
#include "engine/scene/sprite.h"

namespace children {

using stage::Node;
using stage::Sprite;
using stage::Vec2;

PuzzleChild::PuzzleChild(GamePuzzle* game) : game_(game), play_(findNamed(game, GamePuzzle::kPlayLayerName)) {}

float PuzzleChild::play(stage::TestDriver& driver) {
    float seconds = 0;
    // `tapAsked` runs two frames when it taps and none when it returns 0, so the time is added
    // only for a tap.
    if (game_->isBusy && askedFor() && tapAsked(driver) > 0) seconds += 2 * kFrameSeconds;
    return seconds + wait(driver, 6);
}

size_t PuzzleChild::tapAsked(stage::TestDriver& driver) {
    const stage::SpriteFrame* asked = askedFor();
    if (!asked) return 0;
    std::vector<Sprite*> same = sameAs(asked);
    if (same.empty()) return 0;
    driver.tap(visiblePointOf(same.front()));
    driver.stepFrames(1);
    return same.size();
}

// A missing layer, bubble or item gives null, as does a bubble still below 0.9 of its size, so the
// child waits until it has grown.
const stage::SpriteFrame* PuzzleChild::askedFor() const {
    auto* bubble = play_ ? dynamic_cast<Sprite*>(play_->getChildByName(GamePuzzle::kBubbleName)) : nullptr;
    auto* item = bubble ? dynamic_cast<Sprite*>(bubble->getChildByName(GamePuzzle::kBubbleItemName)) : nullptr;
    if (!bubble || !item || !bubble->isVisible() || bubble->getScale() < 0.9f || !item->isVisible()) return nullptr;
    return item->getSpriteFrame();
}

// Compares frame pointers, so a sprite matches only if it shares the very frame object. It needs
// the play layer, which a non-null result of `askedFor` guarantees.
std::vector<Sprite*> PuzzleChild::sameAs(const stage::SpriteFrame* picture) const {
    std::vector<Sprite*> found;
    for (Node* node : play_->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(node);
        if (sprite && sprite->isVisible() && sprite->getSpriteFrame() == picture) found.push_back(sprite);
    }
    return found;
}

// Judges cover by bounding boxes, so a see-through corner of a thing in front still counts as
// covering.
Vec2 PuzzleChild::visiblePointOf(const Sprite* item) const {
    stage::Rect box = item->getBoundingBox();
    std::vector<const Node*> over;
    bool after = false;
    for (Node* node : play_->getChildren()) {
        if (node == item) {
            after = true;
            continue;
        }
        // At equal depth, a node later in the child list counts as in front; `after` turns true
        // once the item itself has been passed.
        bool inFront = node->getLocalZOrder() > item->getLocalZOrder() ||
                       (after && node->getLocalZOrder() == item->getLocalZOrder());
        if (inFront && node->isVisible() && node->getBoundingBox().intersectsRect(box)) over.push_back(node);
    }
    Vec2 best{box.midX(), box.midY()};
    float bestScore = 1e9f;
    for (int gy = 1; gy <= 5; ++gy)
        for (int gx = 1; gx <= 5; ++gx) {
            // The grid lies at one to five sixths of each side, which keeps taps off the edges: a
            // box 120 wide is tried at 20, 40, 60, 80 and 100.
            Vec2 p{box.minX() + box.size.width * float(gx) / 6, box.minY() + box.size.height * float(gy) / 6};
            float covered = 0;
            for (const Node* n : over) covered += n->getBoundingBox().containsPoint(p) ? 1 : 0;
            // One cover costs 1000, so a free point 40 from the middle (score 40) beats a middle
            // covered once (score 1000).
            float score = covered * 1000 + p.distance({box.midX(), box.midY()});
            if (score < bestScore) {
                bestScore = score;
                best = p;
            }
        }
    return best;
}

}  // namespace children
