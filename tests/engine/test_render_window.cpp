// The window backend draws the same picture as the software target, in a window of SDL's offscreen
// video driver (no display needed).
#include "engine/assets/assets.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/sdl/window_backend.h"
#include "tests/engine/render_fixture.h"
#include "tests/support/offscreen_video.h"

namespace stage::testing {
namespace {

class WindowTest : public RenderFixture {};

TEST_F(WindowTest, WindowAndSoftwareTargetShowTheSameScene) {
    testing_support::OffscreenVideo offscreen;
    writePicture("tile.png", patternPicture(16, 8, 3));
    auto draw = [&](Graphics& g) {
        g.assets().files().setSearchPaths({dir_.string()});
        g.assets().makeCurrent();
        Node* root = Node::create();
        Sprite* sprite = Sprite::create("tile.png");
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(100, 100);
        sprite->setScale(4);
        root->addChild(sprite);
        g.renderer().beginFrame({20, 40, 60, 255});
        root->visit(g.renderer(), AffineTransform::identity(), true);
        g.renderer().endFrame();
        PixelBuffer pixels = g.backend().readPixels();
        ReleasePool::shared().drain();
        return pixels;
    };
    PixelBuffer soft = draw(*graphics_);
    Graphics::Options options;
    options.window = true;
    auto window = Graphics::create(options);
    ASSERT_TRUE(window);
    PixelBuffer shown = draw(*window);
    assets().makeCurrent();
    ASSERT_EQ(shown.width, soft.width);
    ASSERT_EQ(shown.height, soft.height);
    // Filtering may differ at texel edges; sample texel centres of the enlarged picture.
    for (int ty = 0; ty < 8; ++ty)
        for (int tx = 0; tx < 16; ++tx) {
            int x = 100 + tx * 4 + 2, y = 614 - 100 - 32 + ty * 4 + 2;
            Color4B a = soft.at(x, y), b = shown.at(x, y);
            EXPECT_NEAR(a.r, b.r, 8) << tx << "," << ty;
            EXPECT_NEAR(a.g, b.g, 8) << tx << "," << ty;
        }
    EXPECT_EQ(shown.at(5, 5), (Color4B{20, 40, 60, 255}));
}

}  // namespace
}  // namespace stage::testing
