// Shared by the engine-core tests: a clean stage on the virtual clock for each test, a test driver,
// a backend that records what was drawn (colour and place of every triangle), and log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/test_driver.h"
#include "engine/scene/scene.h"

namespace stage::testing {

// Keeps no pixels: remembers the first vertex of every triangle drawn in the last frame.
class RecordingBackend : public RenderBackend {
public:
    struct Triangle {
        Color4B colour;
        Vec2 position;  // of its first vertex, world units
        TextureHandle texture;
    };

    TextureHandle createTexture(int, int, const uint8_t*) override { return next_++; }
    void destroyTexture(TextureHandle) override {}
    int targetWidth() const override { return 1024; }
    int targetHeight() const override { return 614; }
    void beginFrame(Color4B, const AffineTransform&) override { triangles.clear(); }
    void endFrame() override {}
    void submit(const DrawBatch& batch) override {
        for (size_t i = 0; i + 2 < batch.indexCount; i += 3) {
            const Vertex& v = batch.vertices[batch.indices[i]];
            triangles.push_back({v.color, v.position, batch.texture});
        }
    }
    TextureHandle createRenderTarget(int, int) override { return next_++; }
    void beginRenderTarget(TextureHandle, Color4B, const AffineTransform&) override {}
    void endRenderTarget() override {}
    PixelBuffer readPixels() override { return {}; }

    // Colours in drawing order, each run of equal colours counted once.
    std::vector<Color4B> colourRuns() const {
        std::vector<Color4B> runs;
        for (const Triangle& t : triangles)
            if (runs.empty() || !(runs.back() == t.colour)) runs.push_back(t.colour);
        return runs;
    }

    std::vector<Triangle> triangles;

private:
    TextureHandle next_ = 1;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Stage& stage = Stage::get();
        stage.reset();
        stage.setClock(Clock::Mode::Virtual);
        stage.setAnimationInterval(1.0f / 60);
        stage.setDesignResolution({1024, 614});
        setLogToStderr(false);
        setLogObserver([this](const std::string& line) { log_.push_back(line); });
    }

    void TearDown() override {
        Stage& stage = Stage::get();
        stage.reset();
        stage.setRenderer(nullptr);
        ReleasePool::shared().drain();
        setLogObserver({});
        setLogToStderr(true);
    }

    // Runs a fresh empty scene and returns it.
    Scene* runScene() {
        Scene* scene = Scene::create();
        Stage::get().runWithScene(scene);
        return scene;
    }

    // Installs a renderer over the recording backend.
    RecordingBackend& record() {
        renderer_ = std::make_unique<Renderer>(&recorder_);
        Stage::get().setRenderer(renderer_.get());
        return recorder_;
    }

    void step(int frames = 1) { driver_.stepFrames(frames); }

    bool logged(const std::string& part) const {
        for (const auto& line : log_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    TestDriver driver_;
    RecordingBackend recorder_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::string> log_;
};

}  // namespace stage::testing
