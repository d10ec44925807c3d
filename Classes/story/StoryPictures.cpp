/*
 * Builds a page's pictures one record after another and starts their endless loops. build calls
 * buildOne for each record and stops at the first failure; buildOne places the picture by its
 * depth, adds scroll, twin or blinking and motion, passes a drag record to the caller's function
 * and finally lists the picture. The loops run as actions on the nodes themselves, so nothing here
 * has to be updated per frame.
 */
#include "Classes/story/StoryPictures.h"

#include "Classes/story/StoryBackground.h"
#include "Classes/story/StoryLoops.h"
#include "Classes/story/StoryPageFile.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

using namespace stage;
using StoryLoops::forever;
using StoryLoops::jumpBy;

namespace {

// A sprite's endless scroll: a copy is attached to it and the pair moves by one picture.
void scrollSprite(Sprite* sprite, int mode, float seconds) {
    // The copy is a child of the sprite, so moving the sprite moves both. For mode 1 and a width
    // of 800 the copy sits at x 800; after a move of -800 it covers the sprite's old place, so the
    // jump back by 800 does not show.
    Sprite* copy = Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect());
    if (!copy) return;
    copy->setAnchorPoint({0, 0});
    sprite->addChild(copy);
    float w = sprite->getContentSize().width, h = sprite->getContentSize().height;
    Vec2 step;
    switch (mode) {
        case 1: copy->setPositionX(w); step = {-w, 0}; break;
        case 2: copy->setPositionX(-w); step = {w, 0}; break;
        case 3: copy->setPositionY(h); step = {0, -h}; break;
        case 4: copy->setPositionY(-h); step = {0, h}; break;
        default: return;
    }
    sprite->runAction(forever({MoveBy::create(seconds, step), jumpBy(-step)}));
}

// Blinking patterns of "action" 3 to 6: (hidden wait, shown wait, trailing wait).
bool blinkPattern(int action, float& off, float& on, float& after) {
    // The outputs are set only when true is returned. Action 3 shows the picture from 0.5 to 1.0 s
    // and again from 2.0 s, since its trailing wait and the next hidden wait add up; action 4 has
    // the same 1.5 s rhythm but starts half a second later.
    switch (action) {
        case 3: off = 0.5f, on = 0.5f, after = 0.5f; return true;
        case 4: off = 1.0f, on = 0.5f, after = 0; return true;
        case 5: off = 0.5f, on = 0.5f, after = 0; return true;
        case 6: off = 0.3f, on = 0.3f, after = 0; return true;
        default: return false;
    }
}

// Adds `node` where a record with depth `z` belongs: the scene at depth z, or the background layer.
void addAtDepth(Node& page, StoryBackground& background, Node* node, int z) {
    // A child of the background layer moves and scales along with it; a child of the page does
    // not.
    if (z != 0) page.addChild(node, z);
    else background.layer()->addChild(node, StoryPictures::kBackgroundZ);
}

}  // namespace

bool StoryPictures::buildOne(Node& page, StoryBackground& background, const StoryPageInfo& info,
                             const StorySpriteRecord& record, const AddDraggable& addDraggable) {
    const std::string file = info.storyFile(record.name);
    Sprite* sprite = Sprite::create(file);
    if (!sprite) {
        logLine("story page %d: picture %s is missing; the page stops building", info.number, file.c_str());
        return false;
    }
    sprite->setPosition(record.position);
    addAtDepth(page, background, sprite, record.z);
    if (record.backVar != 0) scrollSprite(sprite, record.backVar, float(record.backSpeed));

    float off, on, after;
    if (record.action == 1) {
        Sprite* twin = Sprite::create(file);
        if (!twin) return false;
        float d = record.distanceY, T = record.actionDuration;
        twin->setPosition(record.position.x, record.position.y - d);
        addAtDepth(page, background, twin, record.z);
        // Both pictures rise at the speed d / T through the same range of 2d, half a round apart.
        // With y 300, d 100 and T 4 the sprite rises to 350 in 2 s, jumps to 150 and is back at
        // 300 after 8 s. The twin starts at 200, reaches 350 after 6 s, jumps to 150 and ends at
        // 200. Each round adds up to zero, so neither drifts.
        sprite->runAction(forever({MoveBy::create(T / 2, {0, d / 2}), jumpBy({0, -2 * d}), MoveBy::create(3 * T / 2, {0, 3 * d / 2})}));
        twin->runAction(forever({MoveBy::create(3 * T / 2, {0, 3 * d / 2}), jumpBy({0, -2 * d}), MoveBy::create(T / 2, {0, d / 2})}));
    } else if (blinkPattern(record.action, off, on, after)) {
        // The loop opens with the hidden wait, so the picture has to be hidden before it starts.
        sprite->setVisible(false);
        auto* blink = after > 0 ? forever({Delay::create(off), Show::create(), Delay::create(on), Hide::create(), Delay::create(after)})
                                : forever({Delay::create(off), Show::create(), Delay::create(on), Hide::create()});
        sprite->runAction(blink);
    }

    // Runs beside any loop started above. The fades change opacity, not visibility, and the
    // bobbing moves cancel out within a round.
    switch (record.motion) {
        case 1: sprite->runAction(forever({Delay::create(0.5f), FadeOut::create(0), Delay::create(0.5f), FadeIn::create(0)})); break;
        case 2: sprite->runAction(forever({MoveBy::create(1, {0, -10}), MoveBy::create(1, {0, 10})})); break;
        case 3: sprite->runAction(forever({MoveBy::create(0.5f, {0, 5}), MoveBy::create(0.5f, {0, -5})})); break;
        default: break;
    }

    if (record.drag) addDraggable(sprite, *record.drag);
    // Only the record's own picture is listed, not its twin or scroll copy, so an index in this
    // list equals the record's position in the file.
    sprites_.emplace_back(sprite);
    return true;
}

bool StoryPictures::build(Node& page, StoryBackground& background, const StoryPageInfo& info,
                          const std::vector<StorySpriteRecord>& records, const AddDraggable& addDraggable) {
    for (const StorySpriteRecord& record : records)
        if (!buildOne(page, background, info, record, addDraggable)) return false;
    return true;
}

Node* StoryPictures::at(int index) const {
    return index >= 0 && index < int(sprites_.size()) ? sprites_[size_t(index)].get() : nullptr;
}

// Gives up the list's references; it does not take the pictures off the page.
void StoryPictures::clear() { sprites_.clear(); }
