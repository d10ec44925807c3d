// Menus and image items: pressing selects the item under the finger, releasing on it runs the callback
// once, releasing elsewhere runs nothing; disabled items and menus take no touches; looks switch.
#include "engine/assets/assets.h"
#include "engine/runtime/stage.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/menu.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "tests/engine/render_fixture.h"

namespace stage::testing {
namespace {

class MenuTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        writePicture("normal.png", Image::filled(100, 50, {200, 0, 0, 255}));
        writePicture("pressed.png", Image::filled(100, 50, {0, 200, 0, 255}));
        writePicture("off.png", Image::filled(100, 50, {90, 90, 90, 255}));
    }
    void TearDown() override {
        Stage::get().reset();
        RenderFixture::TearDown();
    }

    // A menu at the origin holding one item centred on (300, 200) that counts its presses.
    Menu* menuWithItem() {
        item_ = ImageMenuItem::create("normal.png", "pressed.png", "off.png", [this](Ref* sender) {
            ++presses_;
            EXPECT_EQ(sender, item_);
        });
        EXPECT_TRUE(item_);
        item_->setPosition(300, 200);
        Menu* menu = Menu::create({item_});
        menu->setPosition(0, 0);
        return menu;
    }

    ImageMenuItem* item_ = nullptr;
    int presses_ = 0;
};

TEST_F(MenuTest, ReleasingOnTheItemRunsItsCallbackOnce) {
    Menu* menu = menuWithItem();
    EXPECT_TRUE(menu->onTouchBegan({310, 210}));
    EXPECT_TRUE(item_->isSelected());
    EXPECT_TRUE(item_->getSelectedImage()->isVisible());
    EXPECT_FALSE(item_->getNormalImage()->isVisible());
    menu->onTouchEnded({320, 190});
    EXPECT_EQ(presses_, 1);
    EXPECT_FALSE(item_->isSelected());
    EXPECT_TRUE(item_->getNormalImage()->isVisible());
}

TEST_F(MenuTest, ReleasingElsewhereRunsNothing) {
    Menu* menu = menuWithItem();
    ASSERT_TRUE(menu->onTouchBegan({300, 200}));
    menu->onTouchMoved({600, 500});
    EXPECT_FALSE(item_->isSelected());
    menu->onTouchEnded({600, 500});
    EXPECT_EQ(presses_, 0);
    // A press that misses every item is not taken.
    EXPECT_FALSE(menu->onTouchBegan({10, 10}));
}

TEST_F(MenuTest, DisabledItemsHiddenItemsAndDisabledMenusTakeNoTouches) {
    Menu* menu = menuWithItem();
    item_->setEnabled(false);
    EXPECT_TRUE(item_->getDisabledImage()->isVisible());
    EXPECT_FALSE(menu->onTouchBegan({300, 200}));
    item_->setEnabled(true);
    item_->setVisible(false);
    EXPECT_FALSE(menu->onTouchBegan({300, 200}));
    item_->setVisible(true);
    menu->setEnabled(false);
    EXPECT_FALSE(menu->onTouchBegan({300, 200}));
    menu->setEnabled(true);
    EXPECT_TRUE(menu->onTouchBegan({300, 200}));
    // Disabling the menu mid-press cancels the press.
    menu->setEnabled(false);
    menu->onTouchEnded({300, 200});
    EXPECT_EQ(presses_, 0);
}

TEST_F(MenuTest, ItemsAreHitOnTheirContentBoxWhateverTheirScale) {
    Menu* menu = menuWithItem();
    item_->setScale(2);
    // Unscaled the box spans x 250..350; doubled about its centre it spans 200..400.
    EXPECT_EQ(menu->itemAt({390, 200}), item_);
    EXPECT_EQ(menu->itemAt({410, 200}), nullptr);
}

TEST_F(MenuTest, AnEmptyItemWithASizeStillBlocksTouches) {
    MenuItem* blocker = MenuItem::create();
    blocker->setContentSize({1024, 614});
    blocker->setPosition(512, 307);
    Menu* menu = Menu::create({blocker});
    menu->setPosition(0, 0);
    EXPECT_TRUE(menu->onTouchBegan({5, 600}));
    menu->onTouchEnded({5, 600});
}

TEST_F(MenuTest, MissingPicturesGiveNoItem) {
    EXPECT_EQ(ImageMenuItem::create("nothing.png", "pressed.png"), nullptr);
    EXPECT_EQ(ImageMenuItem::createWithFrames("no-frame.png", ""), nullptr);
    // Missing optional looks fall back to the normal picture.
    ImageMenuItem* item = ImageMenuItem::create("normal.png", "nothing.png");
    ASSERT_TRUE(item);
    item->selected();
    EXPECT_TRUE(item->getNormalImage()->isVisible());
}

TEST_F(MenuTest, TouchesThroughTheStageReachTheMenu) {
    Scene* scene = Scene::create();
    scene->addChild(menuWithItem());
    Stage::get().runWithScene(scene);
    Stage::get().eventDispatcher().dispatchTouch(TouchPhase::Began, 1, {300, 200});
    Stage::get().eventDispatcher().dispatchTouch(TouchPhase::Ended, 1, {300, 200});
    EXPECT_EQ(presses_, 1);
}

}  // namespace
}  // namespace stage::testing
