// Sprites in pixels: flips, repeat-wrapped rectangles split at the seam, tint and opacity, texture
// rectangles, and render targets drawn back as textures.
#include "engine/assets/assets.h"
#include "engine/render/render_target.h"
#include "engine/scene/sprite.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

// Compares drawn frames with a generated picture that is kept in memory and also written to disk
// as tile.png. SetUp makes both, the tests place a sprite with placed(), draw it and read the
// pixels back through at(). Exact comparison works because the sprites are drawn at scale one on
// whole coordinates, so one texel lands on one pixel.
class SpriteTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        picture_ = patternPicture(16, 8, 3);
        writePicture("tile.png", picture_);
    }
    // Pixel of the drawn frame at content point (x, y) of a sprite anchored at (0, 0) on (200, 200);
    // y counted from the top of the sprite's content box of height `h`.
    Color4B at(const PixelBuffer& p, int x, int yFromTop, int h) const { return p.at(200 + x, 614 - 200 - h + yFromTop); }
    // Returns its argument so creation and placement fit in one expression. at() relies on this
    // corner anchor and position: with a height of 8, the sprite's top row is pixel row 614 - 200
    // - 8 = 406 and its bottom row is 413.
    Sprite* placed(Sprite* s) {
        s->setAnchorPoint({0, 0});
        s->setPosition(200, 200);
        return s;
    }
    Image picture_;
};

TEST_F(SpriteTest, DrawsThePictureUprightAtOneToOne) {
    PixelBuffer p = drawAlone(placed(Sprite::create("tile.png")));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(p, x, y, 8), picture_.pixel(x, y)) << x << "," << y;
}

TEST_F(SpriteTest, FlipsMirrorThePicture) {
    Sprite* s = placed(Sprite::create("tile.png"));
    s->setFlippedX(true);
    s->setFlippedY(true);
    PixelBuffer p = drawAlone(s);
    // With both flips on, the drawn top-left pixel must be the picture's bottom-right one, (15,
    // 7).
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(p, x, y, 8), picture_.pixel(15 - x, 7 - y)) << x << "," << y;
}

TEST_F(SpriteTest, RepeatRectanglesWrapAroundTheTexture) {
    Sprite* s = placed(Sprite::create("tile.png"));
    s->setTextureRepeat(true);
    // 40 wide starting 10 texels in: crosses two seams.
    s->setTextureRect(Rect(10, 3, 40, 8));
    EXPECT_EQ(s->getContentSize(), Size(40, 8));
    // Columns 10 to 50 split at 16, 32 and 48 into widths 6, 16, 16 and 2, and rows 3 to 11 split
    // at 8 into heights 5 and 3. Four columns times two rows give 8 quads.
    EXPECT_EQ(s->quads().size(), 8u);
    PixelBuffer p = drawAlone(s);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(at(p, x, y, 8), picture_.pixel((10 + x) % 16, (3 + y) % 8)) << x << "," << y;
}

TEST_F(SpriteTest, TextureRectangleShowsThatPartOnly) {
    Sprite* s = placed(Sprite::create("tile.png", Rect(4, 2, 6, 5)));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(6, 5));
    PixelBuffer p = drawAlone(s);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(at(p, x, y, 5), picture_.pixel(4 + x, 2 + y));
    // Column 6 is the first one right of the 6 wide part, so it must still be the transparent
    // background.
    EXPECT_EQ(at(p, 6, 0, 5).a, 0);
}

TEST_F(SpriteTest, TintAndOpacityMultiplyIntoThePixels) {
    writePicture("white.png", Image::filled(4, 4, {255, 255, 255, 255}));
    Sprite* s = placed(Sprite::create("white.png"));
    s->setColor({255, 0, 128});
    s->setOpacity(255);
    PixelBuffer p = drawAlone(s, {0, 0, 0, 255});
    Color4B c = at(p, 1, 1, 4);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 128, 1);
    // Tint goes back to white so that the red channel now shows opacity alone: 255 * 128 / 255
    // over opaque black is about 128. The tolerance leaves room for rounding in the blend.
    s->setColor({255, 255, 255});
    s->setOpacity(128);
    p = drawAlone(s, {0, 0, 0, 255});
    EXPECT_NEAR(at(p, 1, 1, 4).r, 128, 2);
}

TEST_F(SpriteTest, RenderTargetsCaptureAndDrawBack) {
    // The target has the same size as the screen, so drawing its texture back at the origin puts
    // the sprite on the same pixels and at() works unchanged.
    RenderTarget* target = RenderTarget::create(&graphics_->backend(), 1024, 614);
    ASSERT_TRUE(target);
    Sprite* s = placed(Sprite::create("tile.png"));
    renderer().beginFrame({0, 0, 0, 0});
    renderer().beginTarget(*target, {0, 0, 0, 0});
    s->visit(renderer(), AffineTransform::identity(), true);
    renderer().endTarget();
    renderer().endFrame();
    // The screen stayed empty; the target holds the sprite. Drawn back full screen it looks the same.
    EXPECT_EQ(graphics_->backend().readPixels().at(205, 614 - 205).a, 0);
    Sprite* back = Sprite::createWithTexture(target->texture());
    back->setAnchorPoint({0, 0});
    PixelBuffer p = drawAlone(back);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(at(p, x, y, 8), picture_.pixel(x, y));
}

// The white square covers 100 to 200 on both axes and the clip keeps 120 to 160 by 130 to 150. The
// points expected to be empty lie inside the square but outside the clip, so only clipping can
// explain them.
TEST_F(SpriteTest, ClipsCutDrawingToTheirRectangleOnScreenAndInTargets) {
    writePicture("white.png", Image::filled(100, 100, {255, 255, 255, 255}));
    Sprite* s = Sprite::create("white.png");
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 100);
    RenderTarget* target = RenderTarget::create(&graphics_->backend(), 512, 307);
    ASSERT_TRUE(target);
    auto drawClipped = [&] {
        renderer().pushClip(Rect(120, 130, 40, 20));
        s->visit(renderer(), AffineTransform::identity(), true);
        renderer().popClip();
    };
    renderer().beginFrame({0, 0, 0, 0});
    drawClipped();
    // A half-size target maps the same world clip to half the pixels.
    renderer().beginTarget(*target, {0, 0, 0, 0});
    drawClipped();
    // Has to be read before endTarget, while the target is still the one being drawn to; the width
    // check below confirms it was not the screen.
    PixelBuffer inTarget = graphics_->backend().readPixels();
    renderer().endTarget();
    renderer().endFrame();
    PixelBuffer screen = graphics_->backend().readPixels();
    // World y counts up and pixel rows count down, so y is flipped by the height of the buffer at
    // hand: 140 becomes row 473 on the screen, while 70 becomes row 236 in the target.
    auto opaque = [](const PixelBuffer& p, float x, float y) { return p.at(int(x), p.height - 1 - int(y)).a == 255; };
    EXPECT_TRUE(opaque(screen, 130, 140));
    EXPECT_FALSE(opaque(screen, 110, 140));
    EXPECT_FALSE(opaque(screen, 130, 155));
    EXPECT_FALSE(opaque(screen, 165, 140));
    ASSERT_EQ(inTarget.width, 512);
    // In the target the clip covers 60 to 80 by 65 to 75, half of its world numbers, so these
    // points are the halved counterparts of the screen ones.
    EXPECT_TRUE(opaque(inTarget, 65, 70));
    EXPECT_FALSE(opaque(inTarget, 55, 70));
    EXPECT_FALSE(opaque(inTarget, 65, 77));
}

TEST_F(SpriteTest, ScreenshotsAreWrittenAsPng) {
    drawAlone(placed(Sprite::create("tile.png")), {10, 20, 30, 255});
    ASSERT_TRUE(graphics_->saveScreenshot(path("shots/one.png")));
    Image shot = assets().textures().loadImage(path("shots/one.png"));
    ASSERT_EQ(shot.width, 1024);
    EXPECT_EQ(shot.pixel(0, 0), (Color4B{10, 20, 30, 255}));
    // Row 614 - 208 = 406 is the sprite's top row, so the file must be stored top row first, with
    // the sprite's first pixel at column 200.
    EXPECT_EQ(shot.pixel(200, 614 - 208), picture_.pixel(0, 0));
}

}  // namespace
}  // namespace stage::testing
