// Shared set-up for the widget tests: the stage on the virtual clock with an empty running scene, a
// fixed random seed, a renderer over a backend that keeps every submitted batch (positions in world
// design units), and helpers to make plain textures.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/render/counting_backend.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/scene.h"

namespace widgets_test {

// A counting backend that also keeps a copy of every batch of the current frame.
class RecordingBackend : public stage::CountingBackend {
public:
    struct Batch {
        stage::TextureHandle texture;
        stage::BlendMode blend;
        bool clipped;
        stage::PixelRect clip;
        std::vector<stage::Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    void beginFrame(stage::Color4B clear, const stage::AffineTransform& worldToPixel) override {
        CountingBackend::beginFrame(clear, worldToPixel);
        batches.clear();
    }
    void submit(const stage::DrawBatch& batch) override {
        CountingBackend::submit(batch);
        batches.push_back({batch.texture, batch.blend, batch.clipped, batch.clip,
                           {batch.vertices, batch.vertices + batch.vertexCount},
                           {batch.indices, batch.indices + batch.indexCount}});
    }

    // Every vertex drawn this frame, in order.
    std::vector<stage::Vertex> allVertices() const {
        std::vector<stage::Vertex> out;
        for (const Batch& b : batches) out.insert(out.end(), b.vertices.begin(), b.vertices.end());
        return out;
    }

    std::vector<Batch> batches;
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Stage& s = stage::Stage::get();
        s.reset();
        s.setClock(stage::Clock::Mode::Virtual);
        stage::randomSeed(7);
        renderer = std::make_unique<stage::Renderer>(&backend);
        scene = stage::Scene::create();
        s.runWithScene(scene);
        s.stepFrame(s.getAnimationInterval());
    }

    void TearDown() override {
        stage::Stage::get().reset();
        stage::ReleasePool::shared().drain();
    }

    // Draws `node` alone (world transform of its parents) into the recording backend.
    void drawOnly(stage::Node* node) {
        renderer->beginFrame({0, 0, 0, 255});
        stage::Node* parent = node->getParent();
        stage::AffineTransform parentToWorld = parent ? parent->getNodeToWorldTransform() : stage::AffineTransform{};
        node->visit(*renderer, parentToWorld, true);
        renderer->endFrame();
    }

    // A `width` x `height` texture on the recording backend (pixels need not exist there).
    stage::RefPtr<stage::Texture> makeTexture(int width, int height) {
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
        auto* texture = new stage::Texture(&backend, backend.createTexture(width, height, pixels.data()), width, height);
        stage::RefPtr<stage::Texture> held(texture);
        texture->release();
        return held;
    }

    RecordingBackend backend;
    std::unique_ptr<stage::Renderer> renderer;
    stage::Scene* scene = nullptr;
    stage::TestDriver driver;
};

}  // namespace widgets_test
