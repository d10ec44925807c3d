// Batching: one draw call per change of texture, blend mode or clip, and no more; batches split only
// when one would overflow 16-bit indices.
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/render/counting_backend.h"
#include "engine/render/renderer.h"
#include "engine/scene/sprite.h"

namespace stage {
namespace {

class BatchingTest : public ::testing::Test {
protected:
    // The assets and the renderer both keep working with the backend's address, so the backend is
    // declared first: it is built before them and destroyed after them.
    BatchingTest() : assets_(&backend_, nullptr, nullptr), renderer_(&backend_) { assets_.makeCurrent(); }
    // Runs before the members are destroyed, so sprites and textures still waiting in the pool are
    // freed while the backend exists.
    ~BatchingTest() override { ReleasePool::shared().drain(); }

    // Asking again with the same key yields the same texture, which is what lets sprites with the
    // same letter share a batch.
    Texture* texture(const std::string& key) { return assets_.textures().addImage(Image::filled(8, 8, {}), key); }

    // Counts are read after endFrame(), when the last open batch has been sent too. The renderer's
    // own count must agree with what the backend received.
    int drawCalls(Node* root) {
        renderer_.beginFrame({});
        root->visit(renderer_, AffineTransform::identity(), true);
        renderer_.endFrame();
        EXPECT_EQ(renderer_.drawCallCount(), backend_.frame().drawCalls);
        return backend_.frame().drawCalls;
    }

    CountingBackend backend_;
    Assets assets_;
    Renderer renderer_;
};

TEST_F(BatchingTest, DrawCallsFollowTextureAndBlendChanges) {
    struct Case {
        const char* what;
        std::vector<std::pair<char, BlendMode>> sprites;  // texture letter and blend of each sprite
        int expected;
    };
    // Drawing order is kept, so sprites are never regrouped to save calls: a, b, a, b costs four
    // calls though it has two textures. In the blend case the runs are one Alpha, two Additive and
    // one Alpha, which makes three.
    const auto A = BlendMode::Alpha, Add = BlendMode::Additive;
    const Case cases[] = {
        {"one texture", {{'a', A}, {'a', A}, {'a', A}, {'a', A}}, 1},
        {"two runs", {{'a', A}, {'a', A}, {'b', A}, {'b', A}}, 2},
        {"alternating", {{'a', A}, {'b', A}, {'a', A}, {'b', A}}, 4},
        {"blend change", {{'a', A}, {'a', Add}, {'a', Add}, {'a', A}}, 3},
        {"nothing", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* root = Node::create();
        for (auto [letter, blend] : c.sprites) {
            Sprite* s = Sprite::createWithTexture(texture(std::string(1, letter)));
            s->setBlendMode(blend);
            root->addChild(s);
        }
        EXPECT_EQ(drawCalls(root), c.expected);
        // Batching must not lose anything: each sprite still contributes two triangles.
        EXPECT_EQ(backend_.frame().triangles, int(c.sprites.size()) * 2);
    }
}

TEST_F(BatchingTest, InvisibleAndTransparentSpritesCostNothing) {
    Node* root = Node::create();
    Sprite* a = Sprite::createWithTexture(texture("a"));
    Sprite* hidden = Sprite::createWithTexture(texture("b"));
    Sprite* clear = Sprite::createWithTexture(texture("b"));
    Sprite* c = Sprite::createWithTexture(texture("a"));
    hidden->setVisible(false);
    clear->setOpacity(0);
    // The two undrawn sprites sit between a and c and use another texture. If either took part in
    // batching, it would break the run and the count would be 3.
    for (Sprite* s : {a, hidden, clear, c}) root->addChild(s);
    EXPECT_EQ(drawCalls(root), 1);
}

TEST_F(BatchingTest, ClipsSplitBatchesAndEmptyClipsDrawNothing) {
    Texture* t = texture("a");
    // The contents are irrelevant here, as the checks are on the number of calls.
    Vertex quad[4];
    renderer_.beginFrame({});
    renderer_.drawQuad(t, BlendMode::Alpha, quad);
    renderer_.pushClip(Rect(0, 0, 100, 100));
    renderer_.drawQuad(t, BlendMode::Alpha, quad);
    renderer_.drawQuad(t, BlendMode::Alpha, quad);
    // Nested clip that misses the outer one entirely: nothing of it is drawn.
    renderer_.pushClip(Rect(500, 500, 10, 10));
    renderer_.drawQuad(t, BlendMode::Alpha, quad);
    renderer_.popClip();
    renderer_.popClip();
    renderer_.drawQuad(t, BlendMode::Alpha, quad);
    renderer_.endFrame();
    // One call before the clip, one for the two quads inside it and one after both clips are
    // popped. The last quad cannot join the first, although their state is the same, because the
    // clipped batch lies between them.
    EXPECT_EQ(backend_.frame().drawCalls, 3);
    EXPECT_EQ(backend_.frame().clippedCalls, 1);
}

TEST_F(BatchingTest, HugeBatchesSplitAtTheIndexLimit) {
    Texture* t = texture("a");
    Vertex quad[4];
    renderer_.beginFrame({});
    // 20 000 quads = 80 000 vertices: two batches of at most 65 536 vertices.
    for (int i = 0; i < 20000; ++i) renderer_.drawQuad(t, BlendMode::Alpha, quad);
    renderer_.endFrame();
    // Four vertices per quad allow 16 384 quads in a batch, so 20 000 need a second one.
    EXPECT_EQ(backend_.frame().drawCalls, 2);
    EXPECT_EQ(backend_.frame().triangles, 40000);
}

TEST_F(BatchingTest, OutOfRangeIndicesAreDropped) {
    Vertex v[3];
    // The second triangle refers to vertex 7 of an array of three. It is dropped as a whole, and
    // the valid triangle before it is still drawn.
    const uint16_t indices[] = {0, 1, 2, 0, 1, 7};
    renderer_.beginFrame({});
    renderer_.drawTriangles(nullptr, BlendMode::Alpha, v, 3, indices, 6);
    renderer_.endFrame();
    EXPECT_EQ(backend_.frame().triangles, 1);
}

TEST_F(BatchingTest, EmptyingTheStoreKeepsTexturesSpritesStillShow) {
    Sprite* s = Sprite::createWithTexture(texture("a"));
    // Without this reference the drain on the next line would free the sprite. The drain itself is
    // needed so that only the store and the sprite still hold the texture.
    s->retain();
    ReleasePool::shared().drain();
    size_t before = backend_.liveTextures();
    assets_.textures().removeAllTextures();
    EXPECT_EQ(assets_.textures().size(), 0u);
    // The store is empty, but the sprite's hold keeps the texture alive in the backend and
    // drawable.
    EXPECT_EQ(backend_.liveTextures(), before);
    EXPECT_EQ(drawCalls(s), 1);
    s->release();
    // Releasing the sprite frees it, and with it goes the last hold on the texture.
    EXPECT_EQ(backend_.liveTextures(), before - 1);
}

TEST(TextureLifetime, ATextureOutlivingItsBackendGoesQuietly) {
    RefPtr<Texture> survivor;
    {
        CountingBackend first;
        survivor = new Texture(&first, first.createTexture(4, 4, nullptr), 4, 4);
        // Gives up the reference that came with new, leaving the RefPtr as the sole owner.
        survivor->release();
    }
    // A new backend may sit where the old one was; the old texture must not touch it.
    CountingBackend second;
    // This texture may get the same handle as the old one had, so a stray destroy from the
    // survivor would show as a missing texture.
    TextureHandle live = second.createTexture(4, 4, nullptr);
    survivor = nullptr;
    EXPECT_EQ(second.liveTextures(), 1u);
    // No Texture object owns this handle, so it is destroyed by hand.
    second.destroyTexture(live);
}

}  // namespace
}  // namespace stage
