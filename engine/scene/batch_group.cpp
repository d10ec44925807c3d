/*
 * Builds a node that keeps one texture and makes child sprites from it. Both ways of creating it
 * end in init, which refuses a null texture, so a successfully created group has one for addSprite
 * to use.
 */
#include "engine/scene/batch_group.h"

#include "engine/assets/assets.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"

namespace stage {

BatchGroup* BatchGroup::create(const std::string& filename, size_t capacity) {
    Assets* assets = Assets::current();
    Texture* texture = assets ? assets->textures().addImage(filename) : nullptr;
    if (!texture) {
        logLine("batch group: picture %s missing", filename.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

BatchGroup* BatchGroup::createWithTexture(Texture* texture, size_t capacity) {
    if (!texture) return nullptr;
    return makeAutoreleased<BatchGroup>(texture, capacity);
}

bool BatchGroup::init(Texture* texture, size_t capacity) {
    if (!Node::init() || !texture) return false;
    texture_ = texture;
    // The capacity is just recorded for getCapacity; no room is reserved and no limit is put on
    // the children.
    capacity_ = capacity;
    return true;
}

Sprite* BatchGroup::addSprite() {
    Sprite* sprite = Sprite::createWithTexture(texture_.get());
    if (sprite) addChild(sprite);
    return sprite;
}

}  // namespace stage
