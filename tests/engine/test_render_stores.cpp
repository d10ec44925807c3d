// Animation store (built in code and from both animation list layouts), batch groups, and labels
// made from a font description.
#include "engine/assets/assets.h"
#include "engine/render/counting_backend.h"
#include "engine/scene/batch_group.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

// Checks the asset stores, a batch group and labels against small files that each test writes for
// itself. Set-up registers four 16x16 frames, dot0.png to dot3.png, cut from one 64x16 picture,
// and the animation and reload tests look these up by name. The reload test rewrites those files
// and asks the stores again, while the batch test uses the whole picture as one texture. Drawing
// is judged by the counts of a counting backend, not by pixels.
class StoresTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("dots.png", patternPicture(64, 16, 1));
        std::string frames;
        // Frame i starts at x = i * 16, so dot3.png covers x 48 to 63 and the four frames fill the
        // picture exactly.
        for (int i = 0; i < 4; ++i)
            frames += "<key>dot" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                      std::to_string(i * 16) + ",0},{16,16}}</string></dict>";
        // The metadata names no picture, so the sheet has to find dots.png from its own name,
        // dots.plist.
        writeText("dots.plist", "<plist><dict><key>frames</key><dict>" + frames +
                                    "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>");
        // The return value is the number of frames added. A fatal check here keeps the tests from
        // running on a sheet that did not load.
        ASSERT_EQ(assets().sheets().addSheet("dots.plist"), 4);
    }
};

TEST_F(StoresTest, AnimationsFromFrameNamesSkipUnknownFrames) {
    Animation* walk = Animation::createWithFrameNames(assets().sheets(), {"dot0.png", "nope.png", "dot2.png"}, 0.1f, 3);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->getFrames().size(), 2u);
    // Two frames remain of the three names, and 2 * 0.1 s = 0.2 s: a skipped name leaves no gap in
    // the timing.
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.2f);
    EXPECT_EQ(walk->getLoops(), 3u);
    assets().animations().addAnimation(walk, "walk");
    EXPECT_EQ(assets().animations().animation("walk"), walk);
    EXPECT_EQ(assets().animations().animation("run"), nullptr);
    assets().animations().removeAll();
    EXPECT_FALSE(assets().animations().hasAnimation("walk"));
}

TEST_F(StoresTest, AnimationListsOfBothLayoutsLoad) {
    // This layout lists plain frame names with one delay for all. The missing frame is dropped,
    // leaving 2 * 0.25 s = 0.5 s, and "broken" is a string where a dictionary belongs, so only one
    // animation counts as added.
    writeText("one.plist",
              "<plist><dict><key>animations</key><dict><key>blink</key><dict><key>frames</key><array>"
              "<string>dot0.png</string><string>dot1.png</string><string>missing.png</string></array>"
              "<key>delay</key><real>0.25</real></dict><key>broken</key><string>x</string></dict></dict></plist>");
    EXPECT_EQ(assets().animations().addAnimationsFile("one.plist"), 1);
    Animation* blink = assets().animations().animation("blink");
    ASSERT_TRUE(blink);
    EXPECT_EQ(blink->getFrames().size(), 2u);
    EXPECT_FLOAT_EQ(blink->getDuration(), 0.5f);

    // Format 2 gives each frame its own length in units. dot3.png lasts 3 units and dot2.png,
    // which states none, lasts 1, so the duration is 4 * 0.1 s = 0.4 s.
    writeText("two.plist",
              "<plist><dict><key>properties</key><dict><key>format</key><integer>2</integer>"
              "<key>spritesheets</key><array><string>dots.plist</string></array></dict>"
              "<key>animations</key><dict><key>spin</key><dict><key>delayPerUnit</key><real>0.1</real>"
              "<key>loops</key><integer>2</integer><key>restoreOriginalFrame</key><true/><key>frames</key><array>"
              "<dict><key>spriteframe</key><string>dot3.png</string><key>delayUnits</key><real>3</real></dict>"
              "<dict><key>spriteframe</key><string>dot2.png</string></dict></array></dict></dict></dict></plist>");
    EXPECT_EQ(assets().animations().addAnimationsFile("two.plist"), 1);
    Animation* spin = assets().animations().animation("spin");
    ASSERT_TRUE(spin);
    EXPECT_FLOAT_EQ(spin->getDuration(), 0.4f);
    EXPECT_EQ(spin->getLoops(), 2u);
    EXPECT_TRUE(spin->getRestoreOriginalFrame());

    EXPECT_EQ(assets().animations().addAnimationsFile("absent.plist"), 0);
    // The text breaks off inside the dictionary. A list that cannot be parsed adds 0 animations,
    // just as an absent one does.
    writeText("junk.plist", "<plist><dict><key>animations</key>");
    EXPECT_EQ(assets().animations().addAnimationsFile("junk.plist"), 0);
}

TEST_F(StoresTest, AFileChangedOnDiskIsReadAgainAndTheSheetsOverItAreLoadedAgain) {
    writePicture("pic.png", patternPicture(20, 10, 2));
    Texture* before = assets().textures().addImage("pic.png");
    ASSERT_TRUE(before);
    SpriteFrame* dot = assets().sheets().frame("dot1.png");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->getTexture()->width(), 64);

    // The sheet's picture grows and its property list moves the frames: both are read again.
    writePicture("pic.png", patternPicture(30, 12, 2));
    writePicture("dots.png", patternPicture(128, 32, 1));
    writeText("dots.plist", "<plist><dict><key>frames</key><dict><key>dot1.png</key><dict><key>frame</key>"
                            "<string>{{32,0},{32,32}}</string></dict></dict><key>metadata</key><dict><key>format</key>"
                            "<integer>2</integer></dict></dict></plist>");
    assets().reloadFile("pic.png");
    // Only the picture is named, yet the checks below expect new frame rectangles too, so
    // reloading it must also read dots.plist again.
    assets().reloadFile("dots.png");
    Texture* after = assets().textures().addImage("pic.png");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->width(), 30);
    // The frame is looked up again by name, because the pointer fetched earlier belongs to the
    // sheet as it was before the reload.
    dot = assets().sheets().frame("dot1.png");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->getTexture()->width(), 128);
    EXPECT_EQ(dot->getRect().size.width, 32);
    EXPECT_FALSE(assets().sheets().hasFrame("dot2.png")) << "frames the new list lacks are gone";

    // A file that now comes from a folder searched first (an art folder) replaces the first one.
    std::filesystem::create_directories(path("art"));
    ASSERT_TRUE(graphics_->codec().savePng(patternPicture(8, 8, 1), path("art/pic.png")));
    // The true argument puts the folder ahead of the existing ones, so the unchanged name pic.png
    // now resolves to the 8x8 picture once it is reloaded.
    assets().files().addSearchPath(path("art"), true);
    assets().reloadFile("pic.png");
    Texture* art = assets().textures().addImage("pic.png");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->width(), 8);
    EXPECT_EQ(assets().sheets().reloadFile("nothing.plist"), 0);

    // The copy's bytes never change in this test, so a different face after the reload comes from
    // the call itself, not from comparing contents.
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path("caption.ttf"));
    auto face = assets().fonts().face("caption.ttf", 20);
    ASSERT_TRUE(face);
    EXPECT_EQ(assets().fonts().face("caption.ttf", 20), face);
    assets().reloadFile("caption.ttf");
    EXPECT_NE(assets().fonts().face("caption.ttf", 20), face) << "a changed font is opened again";
}

TEST_F(StoresTest, BatchGroupSpritesShareItsTextureAndOneDrawCall) {
    EXPECT_EQ(BatchGroup::create("missing.png"), nullptr);
    BatchGroup* group = BatchGroup::create("dots.png", 21);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getCapacity(), 21u);
    for (int i = 0; i < 20; ++i) {
        Sprite* drop = group->addSprite();
        ASSERT_TRUE(drop);
        EXPECT_EQ(drop->getTexture(), group->getTexture());
        drop->setPosition(float(i * 30), 100);
    }
    // A sprite made outside the group and added as an ordinary child must join the same batch as
    // those from addSprite.
    Sprite* extra = Sprite::createWithTexture(group->getTexture());
    group->addChild(extra);
    CountingBackend counter;
    Renderer renderer(&counter);
    renderer.beginFrame({});
    group->visit(renderer, AffineTransform::identity(), true);
    renderer.endFrame();
    EXPECT_EQ(counter.frame().drawCalls, 1);
    // 20 sprites from addSprite plus the extra one make 21 quads of two triangles each, hence 42.
    EXPECT_EQ(counter.frame().triangles, 42);
}

TEST_F(StoresTest, LabelsFromAFontDescriptionKeepItsOutline) {
    FontSpec outlined{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 25, 5};
    Label* plain = Label::create(FontSpec{outlined.file, 25, 0}, "12", TextHAlignment::Center);
    Label* stroked = Label::create(outlined, "12", TextHAlignment::Center);
    EXPECT_EQ(stroked->getOutlineSize(), 5);
    // An outline of 5 widens the text by 5 on the left and 5 on the right, hence 10 over the plain
    // label of the same font size.
    EXPECT_FLOAT_EQ(stroked->getContentSize().width, plain->getContentSize().width + 10);
    // The last argument limits the line width to 80, so the five words must break into at least
    // three lines, none wider than that.
    Label* wrapped = Label::create(FontSpec{outlined.file, 25, 0}, "one two three four five", TextHAlignment::Left, 80);
    EXPECT_GT(wrapped->getStringNumLines(), 2);
    EXPECT_LE(wrapped->getContentSize().width, 80);
}

}  // namespace
}  // namespace stage::testing
