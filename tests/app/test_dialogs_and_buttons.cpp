// The alert dialog's layout and reporting, and the two button classes' pressed look.
#include <gtest/gtest.h>

#include <string>

#include "Classes/menu/MainScene.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/ui/ScaleMenuItem.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "tests/app/app_fixture.h"

namespace {

// Every test here runs on top of the launched main menu, which serves as the parent for the
// dialogs and buttons under test.
class Dialogs : public app_testing::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        menu = launchToMenu();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the menu
        // without checking it again.
        ASSERT_NE(menu, nullptr);
    }

    // Shows a dialog the way callers do: create, add.
    ToastBox* show(ToastBox* toast) {
        // The high z-order draws the dialog over the menu's own children. The half second that
        // follows is longer than the pop-in takes, so measurements are made on a dialog at rest.
        menu->addChild(toast, 100);
        stepSeconds(0.5f);
        return toast;
    }
    // Finds a button by its index, which is also its tag inside the panel's menu: 0 for the first
    // caption, 1 for the second. The result is null when the dialog has no such button, and the
    // one-button test relies on that.
    stage::Node* button(ToastBox* toast, int index) {
        for (stage::Node* child : toast->getPanel()->getChildren()) {
            if (auto* buttons = dynamic_cast<stage::Menu*>(child)) return buttons->getChildByTag(index);
        }
        return nullptr;
    }

    MainScene* menu = nullptr;
};

TEST_F(Dialogs, OneButtonIsCentredAndThePanelKeepsItsMinimumWidth) {
    ToastBox* toast = show(ToastBox::create("Hi", "Ok", "", false));
    stage::Node* panel = toast->getPanel();
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 450);
    ASSERT_NE(button(toast, 0), nullptr);
    EXPECT_EQ(button(toast, 1), nullptr);
    // Half of the minimum width of 450. The panel itself sits at the middle of the screen.
    EXPECT_FLOAT_EQ(button(toast, 0)->getPositionX(), 225);
    EXPECT_FLOAT_EQ(button(toast, 0)->getPositionY(), 50);
    EXPECT_EQ(panel->getPosition(), (stage::Vec2{512, 307}));
}

TEST_F(Dialogs, TwoButtonsSitFiftyUnitsEitherSideOfTheCentre) {
    ToastBox* toast = show(ToastBox::create("Hi", "No", "Yes", false));
    const float width = toast->getPanel()->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 512);
    stage::Node* left = button(toast, 0);
    stage::Node* right = button(toast, 1);
    ASSERT_TRUE(left && right);
    // One half width serves both buttons, so the checks also require them to be equally wide.
    // Their inner edges each lie 50 from the panel's middle at 256, leaving a gap of 100.
    const float half = left->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(left->getPositionX(), width / 2 - (half + 50));
    EXPECT_FLOAT_EQ(right->getPositionX(), width / 2 + half + 50);
    EXPECT_FLOAT_EQ(right->getPositionY(), 50);
}

TEST_F(Dialogs, LongMessageWrapsAndGrowsThePanel) {
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += "a fairly long sentence ";
    ToastBox* shortBox = show(ToastBox::create("Short", "Ok", "", false));
    const float shortHeight = shortBox->getPanel()->getContentSize().height;
    ToastBox* longBox = show(ToastBox::create(longText, "Ok", "", false));
    // The label is looked up by the unwrapped text, so wrapping must leave the label's own string
    // unchanged.
    stage::Label* message = dynamic_cast<stage::Label*>(findByText(longText));
    ASSERT_NE(message, nullptr);
    EXPECT_LE(message->getContentSize().width, ToastBox::kWrapWidth);
    EXPECT_GT(message->getStringNumLines(), 1);
    // This sum holds while the text is wider than 390; for narrower text the minimum panel width
    // of 450 would take over.
    EXPECT_FLOAT_EQ(longBox->getPanel()->getContentSize().width, message->getContentSize().width + 60);
    // The height follows the wrapped text, with a fixed 131 for everything else in the panel.
    EXPECT_FLOAT_EQ(longBox->getPanel()->getContentSize().height, 131 + message->getContentSize().height);
    EXPECT_GT(longBox->getPanel()->getContentSize().height, shortHeight);
}

TEST_F(Dialogs, ButtonTextTooWideIsShrunkAndShortTextKeepsItsSize) {
    ToastBox* toast = show(ToastBox::create("Hi", "Ok", "A very very long button caption indeed", false));
    auto* shortLabel = dynamic_cast<stage::Label*>(findByText("Ok"));
    auto* longLabel = dynamic_cast<stage::Label*>(findByText("A very very long button caption indeed"));
    ASSERT_TRUE(shortLabel && longLabel);
    EXPECT_FLOAT_EQ(shortLabel->getFont().size, 23);
    EXPECT_LT(longLabel->getFont().size, 23);
    // The caption may fill its button less 20 units. The extra 1 allows for rounding when the
    // smaller font is measured.
    EXPECT_LE(longLabel->getContentSize().width, button(toast, 1)->getContentSize().width - 20 + 1);
}

TEST_F(Dialogs, PopInStartsSmallAndGrowsToFullSize) {
    // show() is not used here because it steps half a second, and the starting scale has to be
    // read before any time passes. The last argument, true, asks for the pop-in.
    auto* toast = ToastBox::create("Hi", "Ok", "", true);
    menu->addChild(toast, 100);
    EXPECT_FLOAT_EQ(toast->getPanel()->getScale(), 0.7f);
    stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(toast->getPanel()->getScale(), 1.0f);
}

TEST_F(Dialogs, PressedButtonIsReportedOnceToTheCallbackThenTheDialogGoes) {
    int reports = 0, lastIndex = -1;
    // The dialog passes the index of the pressed button, so "Yes", the second caption, arrives as
    // 1.
    show(ToastBox::create([&](ToastBox*, int index) { ++reports; lastIndex = index; }, "Hi", "No", "Yes", false));
    EXPECT_NE(ToastBox::current(), nullptr);
    ASSERT_TRUE(tapText("Yes"));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(lastIndex, 1);
    // current() stops naming the dialog as soon as the press is reported, and its captions leave
    // the scene as well.
    EXPECT_EQ(ToastBox::current(), nullptr);
    EXPECT_EQ(findByText("Yes"), nullptr);
    EXPECT_EQ(heardCount(ToastBox::kButtonSound), 1);
}

// Keeps every index in order of arrival, so one comparison shows both which button was reported
// and that it was reported once.
struct RecordingDelegate : ToastBoxDelegate {
    void clickedButtonAtIndex(ToastBox*, int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

TEST_F(Dialogs, WithoutCallbackTheDelegateHearsAndSoundOffIsSilent) {
    PlaySettings::setSoundOn(false);
    RecordingDelegate delegate;
    auto* toast = ToastBox::create("Hi", "No", "Yes", false);
    // The dialog is given the address of a local object, so that object has to outlive the press.
    // It is set before the dialog is shown, so no press can come without a listener.
    toast->delegate = &delegate;
    show(toast);
    ASSERT_TRUE(tapText("No"));
    EXPECT_EQ(delegate.indexes, std::vector<int>{0});
    EXPECT_EQ(heardCount(ToastBox::kButtonSound), 0);
}

TEST_F(Dialogs, ScaleMenuItemWithAMissingPictureIsInert) {
    int presses = 0;
    // create() still returns an item when the picture is missing, so callers can place it in a
    // menu as usual. The log line is the sign of what went wrong.
    auto* item = ScaleMenuItem::create("image/main/no_such_button.png", [&](stage::Ref*) { ++presses; });
    EXPECT_TRUE(logged("____ ScaleMenuItem, IMAGE IS NOT CONSIST :: image/main/no_such_button.png"));
    EXPECT_EQ(item->getNormalImage(), nullptr);
    stage::Menu* buttons = stage::Menu::create({item});
    buttons->setPosition(0, 0);
    item->setPosition(300, 300);
    menu->addChild(buttons, 50);
    tap({300, 300});
    // The tap goes through the menu, which may find nothing to hit on an item without a picture.
    // Calling activate() directly skips that step, so the item itself must refuse to fire.
    item->activate();
    EXPECT_EQ(presses, 0);
}

TEST_F(Dialogs, FrameMenuItemWithAnUnknownFrameIsInertToo) {
    int presses = 0;
    auto* item = FrameMenuItem::create("no_such_frame.png", [&](stage::Ref*) { ++presses; });
    // This item is given no parent, so the RefPtr holds the reference that a menu would otherwise
    // hold.
    stage::RefPtr<FrameMenuItem> keep(item);
    EXPECT_TRUE(logged("____ FrameMenuItem, IMAGE IS NOT CONSIST :: no_such_frame.png"));
    EXPECT_EQ(item->getNormalImage(), nullptr);
    item->activate();
    EXPECT_EQ(presses, 0);
}

TEST_F(Dialogs, PressedButtonGrowsAboutItsCentreAndFiresOnceOnRelease) {
    int presses = 0;
    auto* item = ScaleMenuItem::create("image/toast/button.png", [&](stage::Ref*) { ++presses; });
    ASSERT_NE(item->getSelectedImage(), nullptr);
    stage::Menu* buttons = stage::Menu::create({item});
    buttons->setPosition(0, 0);
    item->setPosition(400, 200);
    menu->addChild(buttons, 50);
    const stage::Size size = item->getContentSize();
    stage::Node* pressed = item->getSelectedImage();
    // The enlarged scale and centred position are set when the item is made, not when it is
    // pressed. Pressing just swaps which of the two pictures is visible.
    EXPECT_FLOAT_EQ(pressed->getScale(), FrameMenuItem::kPressedScale);
    EXPECT_EQ(pressed->getPosition(), (stage::Vec2{size.width / 2, size.height / 2}));

    const stage::Vec2 centre = stage::TestDriver::worldCentre(item);
    driver().press(centre);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    // If the pressed picture were placed by its corner, scaling would shift it sideways and this
    // centre would move.
    EXPECT_EQ(stage::TestDriver::worldCentre(pressed), centre) << "enlarged over the same spot";
    driver().release(centre);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(item->getNormalImage()->isVisible());

    // The finger goes down on the button and is lifted 500 units to the right. The count staying
    // at 1 shows that the place of release decides.
    driver().press(centre);
    driver().move({centre.x + 500, centre.y});
    driver().release({centre.x + 500, centre.y});
    EXPECT_EQ(presses, 1) << "released outside: nothing";
}

}  // namespace
