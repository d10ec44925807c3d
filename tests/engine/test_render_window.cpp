// The window backend draws the same picture as the software target, straight into a window of SDL's
// offscreen video driver (no display needed), and reads a frame back only while it is not yet shown.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/assets/assets.h"
#include "engine/render/render_target.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/sdl/window_backend.h"
#include "tests/engine/render_fixture.h"
#include "tests/support/offscreen_video.h"

namespace stage::testing {
namespace {

// A window beside the fixture's software target, both with the pattern picture to draw.
class WindowTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("tile.png", patternPicture(16, 8, 3));
        Graphics::Options options;
        options.window = true;
        window_ = Graphics::create(options);
        ASSERT_TRUE(window_);
    }
    void TearDown() override {
        window_.reset();
        assets().makeCurrent();
        RenderFixture::TearDown();
    }

    testing_support::OffscreenVideo offscreen_;
    std::unique_ptr<Graphics> window_;
};

struct Placement {
    float x = 100, y = 100, scale = 4;
    uint8_t opacity = 255;
};

// Draws the pattern at `at` on a dark blue ground, with `g`'s backend, either straight into the
// frame or through a half-size render target drawn back enlarged (as a transition draws), and reads
// the frame back.
PixelBuffer drawPattern(Graphics& g, const std::filesystem::path& dir, bool throughTarget, Placement at = {}) {
    g.assets().files().setSearchPaths({dir.string()});
    g.assets().makeCurrent();
    const Color4B ground{20, 40, 60, 255};
    Node* picture = Node::create();
    Sprite* sprite = Sprite::create("tile.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at.x, at.y);
    sprite->setScale(at.scale);
    sprite->setOpacity(at.opacity);
    picture->addChild(sprite);
    Renderer& renderer = g.renderer();
    renderer.beginFrame(ground);
    if (throughTarget) {
        RefPtr<RenderTarget> target(RenderTarget::create(&g.backend(), 512, 307));
        renderer.beginTarget(*target, ground);
        picture->visit(renderer, AffineTransform::identity(), true);
        renderer.endTarget();
        Sprite* shown = Sprite::createWithTexture(target->texture());
        shown->setAnchorPoint({0, 0});
        shown->setScale(2);
        shown->visit(renderer, AffineTransform::identity(), true);
    } else {
        picture->visit(renderer, AffineTransform::identity(), true);
    }
    renderer.endFrame();
    PixelBuffer pixels = g.backend().readPixels();
    ReleasePool::shared().drain();
    return pixels;
}

// Also half see-through: the window draws an opaque picture without blending only at full opacity.
TEST_F(WindowTest, WindowAndSoftwareTargetShowTheSameSceneDrawnStraightOrThroughARenderTarget) {
    for (auto [throughTarget, opacity] : {std::pair{false, 255}, {true, 255}, {false, 128}, {true, 128}}) {
        SCOPED_TRACE(std::string(throughTarget ? "through a render target" : "straight") + " at opacity " +
                     std::to_string(opacity));
        Placement at;
        at.opacity = uint8_t(opacity);
        PixelBuffer soft = drawPattern(*graphics_, dir_, throughTarget, at);
        PixelBuffer shown = drawPattern(*window_, dir_, throughTarget, at);
        ASSERT_EQ(shown.width, soft.width);
        ASSERT_EQ(shown.height, soft.height);
        // Filtering may differ at texel edges; sample texel centres of the enlarged picture.
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 16; ++tx) {
                int x = 100 + tx * 4 + 2, y = 614 - 100 - 32 + ty * 4 + 2;
                Color4B a = soft.at(x, y), b = shown.at(x, y);
                EXPECT_NEAR(a.r, b.r, 8) << tx << "," << ty;
                EXPECT_NEAR(a.g, b.g, 8) << tx << "," << ty;
                EXPECT_NEAR(a.b, b.b, 8) << tx << "," << ty;
            }
        EXPECT_EQ(shown.at(5, 5), (Color4B{20, 40, 60, 255}));
        EXPECT_EQ(shown.at(1000, 600), (Color4B{20, 40, 60, 255}));
    }
}

// Unscaled, a picture shows each texel as it is even between pixels, as the software target draws it.
TEST_F(WindowTest, AnUnscaledPictureShowsItsTexelsAsTheSoftwareTargetDoes) {
    for (Placement at : {Placement{100, 100, 1}, Placement{100.3f, 100.4f, 1}, Placement{100.7f, 99.6f, 1}}) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
        PixelBuffer soft = drawPattern(*graphics_, dir_, false, at);
        PixelBuffer shown = drawPattern(*window_, dir_, false, at);
        ASSERT_EQ(shown.width, soft.width);
        ASSERT_EQ(shown.height, soft.height);
        int differing = 0;
        for (int y = 614 - 112; y < 614 - 96; ++y)
            for (int x = 96; x < 120; ++x) differing += !(soft.at(x, y) == shown.at(x, y));
        EXPECT_EQ(differing, 0) << "pixels blended between texels";
    }
}

// A frame is read from the window until it is shown; a shown frame is not read as garbage.
TEST_F(WindowTest, AShownFrameIsNotReadBackAndTheNextOneIs) {
    ASSERT_FALSE(drawPattern(*window_, dir_, false).empty());
    window_->window()->present();
    EXPECT_TRUE(window_->backend().readPixels().empty());
    EXPECT_TRUE(logged("no frame to read"));
    PixelBuffer next = drawPattern(*window_, dir_, false);
    ASSERT_FALSE(next.empty());
    EXPECT_EQ(next.at(5, 5), (Color4B{20, 40, 60, 255}));
}

// The software rasteriser's worker threads in this process, by their names.
int rasteriserThreads() {
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("llvmpipe", 0) == 0) ++count;
    }
    return count;
}

// Without a GPU the window draws on its own thread, unless the user asked for a count of threads;
// either way the environment is left as it was, for the programs a link opens.
TEST_F(RenderFixture, TheSoftwareRasteriserDrawsOnTheWindowsThreadUnlessTheUserSaysOtherwise) {
    testing_support::OffscreenVideo offscreen;
    const char* variable = "LP_NUM_THREADS";
    std::optional<std::string> users;
    if (const char* value = std::getenv(variable)) users = value;
    struct Case {
        const char* setting;
        int threads;
    };
    for (const Case& c : {Case{nullptr, 0}, Case{"2", 2}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        if (c.setting) setenv(variable, c.setting, 1);
        else unsetenv(variable);
        Graphics::Options options;
        options.window = true;
        auto window = Graphics::create(options);
        ASSERT_TRUE(window);
        if (!logged("software rasteriser")) GTEST_SKIP() << "the window is not drawn in software here";
        // The workers start with the rasteriser; one frame makes sure.
        window->renderer().beginFrame({0, 0, 0, 255});
        window->renderer().endFrame();
        EXPECT_EQ(rasteriserThreads(), c.threads);
        const char* after = std::getenv(variable);
        if (c.setting) EXPECT_STREQ(after, c.setting);
        else EXPECT_EQ(after, nullptr);
        window.reset();
        assets().makeCurrent();
    }
    if (users) setenv(variable, users->c_str(), 1);
    else unsetenv(variable);
}

}  // namespace
}  // namespace stage::testing
