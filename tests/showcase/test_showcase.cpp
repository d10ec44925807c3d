// Every showcase scene builds, shows something, and looks the same every time it runs: the same
// pixels after the same virtual time (what scripted tours and screenshot reviews rely on).
#include <gtest/gtest.h>

#include <set>

#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"

namespace {

using namespace stage;

class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogToStderr(false);
        graphics_ = Graphics::create({});
        ASSERT_TRUE(graphics_);
        Stage& s = Stage::get();
        s.reset();
        s.setRenderer(&graphics_->renderer());
        s.setAssets(&graphics_->assets());
        showcase::setPictureCodec(&graphics_->codec());
    }
    void TearDown() override {
        Stage& s = Stage::get();
        s.reset();
        ReleasePool::shared().drain();
        s.setRenderer(nullptr);
        s.setAssets(nullptr);
        showcase::setPictureCodec(nullptr);
        graphics_.reset();
        setLogToStderr(true);
    }

    // The scene's pixels after its capture time on the virtual clock.
    PixelBuffer run(const showcase::SceneEntry& entry) {
        Stage& s = Stage::get();
        s.reset();
        // Same seed, same run: particles and other random picks repeat.
        randomSeed(2021);
        Scene* scene = entry.build();
        if (!scene) return {};
        s.runWithScene(scene);
        int frames = std::max(1, int(entry.captureSeconds / s.getAnimationInterval() + 0.5f));
        for (int i = 0; i < frames; ++i) s.stepFrame(s.getAnimationInterval());
        return s.capture();
    }

    std::unique_ptr<Graphics> graphics_;
};

TEST_F(ShowcaseTest, EverySceneShowsSomethingAndRepeatsExactly) {
    auto scenes = showcase::scenes();
    ASSERT_GE(scenes.size(), 5u);
    for (const auto& entry : scenes) {
        SCOPED_TRACE(entry.name);
        PixelBuffer first = run(entry);
        ASSERT_FALSE(first.empty());
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < first.rgba.size() && colours.size() < 64; i += 4 * 97)
            colours.insert(uint32_t(first.rgba[i]) << 16 | uint32_t(first.rgba[i + 1]) << 8 | first.rgba[i + 2]);
        EXPECT_GE(colours.size(), 16u) << "looks blank";
        PixelBuffer second = run(entry);
        EXPECT_TRUE(first.rgba == second.rgba) << "differs between runs";
    }
}

}  // namespace
