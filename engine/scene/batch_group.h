// BatchGroup: a plain parent for many sprites of one texture (rain drops, shadows). The renderer
// already merges consecutive quads of one texture into one draw call; the group holds the texture
// its children are made from and keeps them together in the drawing order.
#pragma once

#include <string>

#include "engine/render/texture.h"
#include "engine/scene/node.h"

namespace stage {

class Sprite;

class BatchGroup : public Node {
public:
    // A group over the picture `filename`; `capacity` is a hint of how many sprites it will hold.
    // Null with a log line when the picture is missing.
    static BatchGroup* create(const std::string& filename, size_t capacity = 29);
    static BatchGroup* createWithTexture(Texture* texture, size_t capacity = 29);
    using Node::init;
    bool init(Texture* texture, size_t capacity);

    Texture* getTexture() const { return texture_.get(); }
    size_t getCapacity() const { return capacity_; }
    // A new sprite of the whole texture, added to the group; returns it.
    Sprite* addSprite();

private:
    RefPtr<Texture> texture_;
    size_t capacity_ = 0;
};

}  // namespace stage
