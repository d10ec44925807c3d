// Layout of the alert dialog (panel sized to the message, buttons fitted to their texts) and its
// one-time report of the pressed button.
#include "Classes/popups/ToastBox.h"

#include <algorithm>
#include <cmath>

#include "Classes/shell/AppSound.h"
#include "Classes/ui/ModalDimLayer.h"
#include "engine/actions/actions.h"
#include "engine/runtime/stage.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/nine_slice.h"
#include "engine/scene/sprite.h"

namespace {

// The dialog now on screen; not owned.
ToastBox* g_current = nullptr;

const stage::Color4B kTextColour{72, 42, 20, 255};
constexpr float kMessageSize = 25;
constexpr float kButtonTextSize = 23;
constexpr float kPressedScale = 1.05f;

stage::Label* makeText(const std::string& text, float size) {
    stage::Label* label = stage::Label::create(text, ToastBox::kFont, size, {}, stage::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(kTextColour);
    return label;
}

}  // namespace

ToastBox* ToastBox::create(const std::string& message, const std::string& button1, const std::string& button2,
                           bool animatePanel) {
    // An empty callback makes menuButtonCallback fall through to delegate, which the caller sets
    // on the returned dialog.
    return create(ButtonCallback(), message, button1, button2, animatePanel);
}

ToastBox* ToastBox::create(ButtonCallback callback, const std::string& message, const std::string& button1,
                           const std::string& button2, bool animatePanel) {
    return stage::makeAutoreleased<ToastBox>(std::move(callback), message, button1, button2, animatePanel);
}

bool ToastBox::init(ButtonCallback callback, const std::string& message, const std::string& button1,
                    const std::string& button2, bool animatePanel) {
    if (!Layer::init()) return false;
    onButton = std::move(callback);
    // Set before setContents, which reads it for the panel's starting scale and its pop-in.
    animate = animatePanel;
    setContents(message, button1, button2);
    return true;
}

ToastBox::~ToastBox() {
    // A dialog closed by someone else (the back key) must not stay the current one.
    forgetCurrent(this);
}

ToastBox* ToastBox::current() { return g_current; }

void ToastBox::forgetCurrent(const stage::Node* toast) {
    // The pointer is only compared, never followed. If dialog B was built after A, destroying A
    // leaves B current.
    if (!toast || toast == g_current) g_current = nullptr;
}

void ToastBox::setContents(const std::string& message, const std::string& button1, const std::string& button2) {
    // The dialog becomes current when it is built, not when it is added to a layer, and replaces
    // an earlier one that is still open.
    g_current = this;
    addChild(ModalDimLayer::create(100));

    stage::Label* text = makeText(message, kMessageSize);
    // The text is measured unwrapped first, so a short message keeps its natural width. Past 600
    // it is wrapped at that width and its height is read again below, since the panel's height
    // follows from it.
    if (text->getContentSize().width > kWrapWidth) text->setDimensions(kWrapWidth, 0);
    const stage::Size textSize = text->getContentSize();

    const float minWidth = button2.empty() ? 450 : 512;
    // A 300 by 30 message with one button gives max(450, 360) by 161. With two buttons the width
    // would be 512.
    const stage::Size panelSize{std::max(minWidth, textSize.width + 60), 131 + textSize.height};
    stage::NineSlice* panel = stage::NineSlice::create(kPanelPicture);
    // Without the panel picture a plain node of the same size carries the message and buttons, so
    // the layout below does not change.
    panel_ = panel ? static_cast<stage::Node*>(panel) : stage::Node::create();
    panel_->setContentSize(panelSize);
    panel_->setAnchorPoint({0.5f, 0.5f});
    const stage::Size visible = stage::Stage::get().getVisibleSize();
    panel_->setPosition(visible.width / 2, visible.height / 2);
    panel_->setScale(animate ? 0.7f : 1.0f);
    addChild(panel_);

    // Leaves 30 above the text and, from the 131 in the panel's height, about 101 below it for the
    // buttons. floor keeps y a whole number: a 161-high panel with 30-high text gives 116.
    text->setPosition(panelSize.width / 2, std::floor(panelSize.height - textSize.height / 2 - 30));
    panel_->addChild(text, 2);
    if (animate) panel_->runAction(stage::EaseBackOut::create(stage::ScaleTo::create(0.3f, 1.0f)));

    stage::Menu* menu = stage::Menu::create();
    menu->setPosition(0, 0);
    panel_->addChild(menu, 3);
    stage::ImageMenuItem* first = makeButton(button1, 0, true);
    if (!first) return;
    menu->addItem(first);
    const float buttonWidth = first->getContentSize().width;
    if (button2.empty()) {
        first->setPosition(panelSize.width / 2, 50);
        return;
    }
    // The centres are one button width plus 100 apart, so the gap is 100 whatever the picture's
    // width. The first button's width serves for both, as they use the same picture.
    first->setPosition(panelSize.width / 2 - (buttonWidth / 2 + 50), 50);
    if (stage::ImageMenuItem* second = makeButton(button2, 1, false)) {
        second->setPosition(panelSize.width / 2 + buttonWidth / 2 + 50, 50);
        menu->addItem(second);
    }
}

stage::ImageMenuItem* ToastBox::makeButton(const std::string& text, int tag, bool pressedGrowsFromCentre) {
    stage::ImageMenuItem* button = stage::ImageMenuItem::create(
        kButtonPicture, kButtonPicture, [this](stage::Ref* sender) { menuButtonCallback(sender); });
    if (!button) return nullptr;
    button->setTag(tag);
    button->setAnchorPoint({0.5f, 0.5f});
    const stage::Size size = button->getContentSize();
    stage::Node* pressed = button->getSelectedImage();
    pressed->setScale(kPressedScale);
    // The second button's pressed picture grows from its lower-left corner, as it always has.
    if (pressedGrowsFromCentre) pressed->setPosition(-0.025f * size.width, -0.025f * size.height);

    stage::Label* probe = makeText(text, kButtonTextSize);
    const float labelWidth = probe->getContentSize().width;
    // Keeps 10 free on each side and never enlarges. On a 180-wide button a 200-wide text gives
    // 160 / 200 = 0.8, and 23 * 0.8 rounds down to size 18. An empty text has no width and would
    // divide by zero.
    const float fit = labelWidth > 0 ? std::min((size.width - 20) / labelWidth, 1.0f) : 1.0f;
    const float fontSize = std::floor(kButtonTextSize * fit);
    // The normal and pressed pictures are separate nodes, so each needs its own label; the pressed
    // one is enlarged along with its picture.
    for (stage::Node* picture : {button->getNormalImage(), pressed}) {
        stage::Label* label = makeText(text, fontSize);
        label->setPosition(size.width / 2, size.height / 2);
        picture->addChild(label);
    }
    return button;
}

void ToastBox::menuButtonCallback(stage::Ref* sender) {
    // A later press, on either button, is ignored, so the listener hears one answer per dialog.
    if (reported_) return;
    reported_ = true;
    AppSound::playEffect(kButtonSound);
    // Cleared before the report, because the listener may build a new dialog that becomes current;
    // clearing afterwards would wipe that one out.
    g_current = nullptr;
    const int index = static_cast<stage::Node*>(sender)->getTag();
    // Kept alive until the end of the frame: the menu that called us lives inside this dialog.
    retain();
    // The callback wins when both are set. The dialog is still in its layer while the listener
    // runs and is removed afterwards.
    if (onButton) {
        onButton(this, index);
    } else if (delegate) {
        delegate->clickedButtonAtIndex(this, index);
    }
    removeFromParent(true);
    autorelease();
}
