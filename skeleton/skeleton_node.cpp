/*
 * Builds skeleton nodes, advances their animation and turns the resulting pose into triangle
 * batches. Each frame step moves the tracks, writes them into the skeleton and then recomputes
 * world transforms, which bounds and drawing read afterwards. Drawing walks the slots in draw
 * order and collects vertices and indices in member buffers, handing them to the renderer when the
 * texture or blend mode changes or the vertex limit is near. Those buffers hold nothing between
 * draws.
 */
#include "skeleton/skeleton_node.h"

#include <algorithm>

#include "engine/base/log.h"
#include "skeleton/skeleton_store.h"

namespace skel {
namespace {

// Two triangles sharing the 0-2 diagonal, over corners ordered bottom-right, bottom-left,
// top-left, top-right.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
// Indices are 16 bits; a run is flushed before it would outgrow them.
constexpr size_t kMaxBatchVertices = 65535;

stage::BlendMode blendFor(SlotBlend blend) {
    // Multiply and screen have no counterpart in the renderer; they draw as normal.
    return blend == SlotBlend::Additive ? stage::BlendMode::Additive : stage::BlendMode::Alpha;
}

// Clamping first keeps the cast in range; adding 0.5 rounds to nearest, so 0.5 gives 128 and 1
// gives 255.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SkeletonNode* SkeletonNode::createWithFiles(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // A failed load comes back as null data, which createWithData turns into a null node.
    return createWithData(SkeletonStore::shared().load(jsonFile, atlasFile, scale));
}

SkeletonNode* SkeletonNode::createWithData(std::shared_ptr<const SkeletonData> data) {
    if (!data) return nullptr;
    auto* node = new SkeletonNode();
    if (!node->init(std::move(data))) {
        delete node;
        return nullptr;
    }
    // The caller gets no reference of its own: a node that is neither retained nor added to a
    // parent goes away with the autorelease pool.
    node->autorelease();
    return node;
}

bool SkeletonNode::init(std::shared_ptr<const SkeletonData> data) {
    if (!data || !Node::init()) return false;
    // The skeleton takes a copy of the pointer before the next line moves it away; swapping the
    // two lines would hand the skeleton null data.
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(std::move(data));
    // Paused until the node joins a running scene, and with it afterwards.
    scheduleUpdate();
    return true;
}

// Listeners run inside these calls and may drop the last reference to this node (removing it
// from its parent); the guard keeps it alive until the call is over.
std::shared_ptr<TrackEntry> SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    stage::RefPtr<SkeletonNode> guard(this);
    return state_->setAnimation(track, name, loop);
}

std::shared_ptr<TrackEntry> SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
    stage::RefPtr<SkeletonNode> guard(this);
    return state_->addAnimation(track, name, loop, delay);
}

void SkeletonNode::clearTracks() {
    stage::RefPtr<SkeletonNode> guard(this);
    state_->clearTracks();
}

void SkeletonNode::clearTrack(int track) {
    stage::RefPtr<SkeletonNode> guard(this);
    state_->clearTrack(track);
}

void SkeletonNode::advance(float seconds) {
    stage::RefPtr<SkeletonNode> guard(this);
    state_->update(seconds);
    // The order matters: apply poses from the track times just updated, and the world transforms
    // are derived from that new pose. Updating them earlier would draw bones one step behind.
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonNode::update(float dt) { advance(dt); }

void SkeletonNode::setToSetupPose() {
    skeleton_->setToSetupPose();
    // Resetting changes only the local pose, so world transforms are refreshed here for drawing or
    // bounds queries made before the next advance.
    skeleton_->updateWorldTransform();
}

void SkeletonNode::setBonesToSetupPose() {
    skeleton_->setBonesToSetupPose();
    skeleton_->updateWorldTransform();
}

// Slots hold colours, attachments and deform offsets, none of which move a bone, so no world
// update follows.
void SkeletonNode::setSlotsToSetupPose() { skeleton_->setSlotsToSetupPose(); }

bool SkeletonNode::replaceSlotTexture(const std::string& slotName, stage::Texture* texture,
                                      const std::array<stage::Vec2, 4>& uvs) {
    Slot* slot = skeleton_->findSlot(slotName);
    // The replacement is tied to the attachment shown at this moment: the slot draws other
    // attachments from their atlas, and the replacement returns when this one is shown again.
    return slot && slot->replaceRegionTexture(texture, uvs);
}

stage::Rect SkeletonNode::getBoundingBox() const {
    const stage::Vec2 p = getPosition();
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    std::vector<float> vertices;
    for (const Slot& slot : skeleton_->slots()) {
        size_t n = skeleton_->computeSlotVertices(slot, vertices);
        for (size_t i = 0; i + 1 < n; i += 2) {
            // Scaled with signs kept, so a node flipped with scale-x -1 still gets a proper box.
            float x = vertices[i] * getScaleX(), y = vertices[i + 1] * getScaleY();
            // The first vertex seeds the bounds; starting from the zeros would stretch the box to
            // the node's origin. With scale-x -1, vertices at x 10 and 30 become -10 and -30,
            // giving minX -30 and width 20.
            if (!any) {
                minX = maxX = x;
                minY = maxY = y;
                any = true;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (!any) return {p.x, p.y, 0, 0};
    return {p.x + minX, p.y + minY, maxX - minX, maxY - minY};
}

void SkeletonNode::flushBatch(stage::Renderer& renderer) {
    // The first flush of a draw arrives with nothing collected, because no texture has been chosen
    // yet.
    if (!indices_.empty())
        renderer.drawTriangles(batchTexture_, batchBlend_, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
    vertices_.clear();
    indices_.clear();
}

void SkeletonNode::draw(stage::Renderer& renderer, const stage::AffineTransform& nodeToWorld) {
    const stage::Color3B nodeColour = getDisplayedColor();
    // Byte colours are brought to the 0..1 range so they multiply with the slot and attachment
    // colours. Node opacity 128 on a slot with alpha 0.5, all else opaque, ends up as alpha 64.
    const Color tint = skeleton_->color * Color{nodeColour.r / 255.0f, nodeColour.g / 255.0f, nodeColour.b / 255.0f,
                                                getDisplayedOpacity() / 255.0f};
    for (int slotIndex : skeleton_->drawOrder()) {
        const Slot& slot = skeleton_->slots()[size_t(slotIndex)];
        const size_t floats = skeleton_->computeSlotVertices(slot, world_);
        if (floats == 0) continue;
        const Attachment* attachment = slot.attachment();
        const stage::Texture* texture = nullptr;
        const float* uvs = nullptr;
        const uint16_t* triangles = kQuadIndices;
        size_t triangleIndices = 6;
        Color colour = tint * slot.color;
        if (attachment->type == AttachmentType::Region) {
            const auto* region = static_cast<const RegionAttachment*>(attachment);
            colour = colour * region->color;
            // A replacement swaps only the picture and its UVs; positions still come from the
            // region, so the quad keeps its shape.
            if (const stage::Texture* replacement = slot.replacementTexture(attachment)) {
                texture = replacement;
                uvs = slot.replacementUVs().data();
            } else {
                texture = region->page ? region->page->texture.get() : nullptr;
                uvs = region->uvs.data();
            }
        } else {
            const auto* mesh = static_cast<const MeshAttachment*>(attachment);
            colour = colour * mesh->color;
            texture = mesh->page ? mesh->page->texture.get() : nullptr;
            uvs = mesh->uvs.data();
            triangles = mesh->triangles.data();
            triangleIndices = mesh->triangles.size();
        }
        // Attachments without a picture (inspected without their atlas) and invisible slots draw nothing.
        if (!texture || colour.a <= 0) continue;
        const stage::BlendMode blend = blendFor(slot.data().blend);
        const size_t vertexCount = floats / 2;
        // Only neighbours in draw order share a batch, since regrouping by texture would change
        // what overlaps what. Slots using textures A, A, B, A therefore take three draw calls.
        if (texture != batchTexture_ || blend != batchBlend_ || vertices_.size() + vertexCount > kMaxBatchVertices) {
            flushBatch(renderer);
            batchTexture_ = texture;
            batchBlend_ = blend;
        }
        const stage::Color4B c{toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(colour.a)};
        // Index of this slot's first vertex within the batch. After one quad it is 4, so a second
        // quad's indices become 4, 5, 6, 6, 7, 4.
        const auto base = uint16_t(vertices_.size());
        for (size_t i = 0; i < vertexCount; ++i) {
            stage::Vertex v;
            // Vertices are put in world space here, so one batch needs no transform of its own.
            v.position = nodeToWorld.apply({world_[2 * i], world_[2 * i + 1]});
            v.u = uvs[2 * i];
            v.v = uvs[2 * i + 1];
            v.color = c;
            vertices_.push_back(v);
        }
        for (size_t i = 0; i < triangleIndices; ++i) indices_.push_back(uint16_t(base + triangles[i]));
    }
    // The loop flushes a run only when the next one begins, so the last run is still waiting here.
    flushBatch(renderer);
    // This raw pointer owns nothing, and the texture may be released before the next draw, so it
    // is not kept.
    batchTexture_ = nullptr;
}

}  // namespace skel
