/*
 * Supplies the building blocks of a popup and the path of a button press. The helpers share
 * dimLayer, panel and buttonMenu and must run in that order: makeBlockMenu, makePanel,
 * makeButtonMenu, then addButton, as each uses the pointer set before it. makePicturePanel does
 * the last three itself but still needs makeBlockMenu first. A press plays the sound and ends in
 * the subclass's onButton, which may call closePopup.
 */
#include "Classes/popups/PopupLayer.h"

#include "Classes/shell/AppSound.h"
#include "Classes/ui/ModalDimLayer.h"
#include "Classes/ui/ScaleMenuItem.h"
#include "engine/actions/actions.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

namespace {

constexpr uint8_t kDimAlpha = 100;
// The picture panels' buttons and their text.
constexpr const char* kPictureButtons = "common/img/popup/adpopup/";
const stage::Color4B kButtonTextColour{72, 42, 20, 255};
constexpr float kButtonTextSize = 23;
constexpr float kCloseInset = 20;
constexpr float kButtonBelow = -5;
constexpr float kPopInScale = 0.3f;
constexpr float kPopInSeconds = 0.3f;

}  // namespace

void PopupLayer::makeBlockMenu() {
    ModalDimLayer* dim = ModalDimLayer::create(kDimAlpha);
    dim->setTag(kTagDimLayer);
    // The panel sits on the dim layer; a colour layer keeps its darkness to itself.
    addChild(dim);
    dimLayer = dim;
}

stage::Node* PopupLayer::makePanel(const std::string& picture, stage::Size fallbackSize) {
    stage::Sprite* sprite = picture.empty() ? nullptr : stage::Sprite::create(picture);
    if (sprite) {
        panel = sprite;
    } else {
        panel = stage::Node::create();
        panel->setContentSize(fallbackSize);
    }
    panel->setAnchorPoint({0.5f, 0.5f});
    const stage::Stage& stage = stage::Stage::get();
    const stage::Size visible = stage.getVisibleSize();
    const stage::Vec2 origin = stage.getVisibleOrigin();
    // The visible area need not start at (0, 0), so its origin is added: origin (0, 40) with a
    // size of 1280 by 640 gives (640, 360).
    panel->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    panel->setTag(kTagPanel);
    dimLayer->addChild(panel, 1);
    return panel;
}

void PopupLayer::makeButtonMenu(int z) {
    buttonMenu = stage::Menu::create();
    // With anchor and position at zero the menu's coordinates match the panel's, so addButton can
    // take positions on the panel directly.
    buttonMenu->setAnchorPoint({0, 0});
    buttonMenu->setPosition(0, 0);
    buttonMenu->setContentSize(panel->getContentSize());
    panel->addChild(buttonMenu, z);
}

ScaleMenuItem* PopupLayer::addButton(const std::string& picture, int tag, stage::Vec2 position) {
    // The lambda holds a plain pointer to the popup; the button hangs in the popup's own tree, so
    // it must not be moved to a parent that outlives the popup.
    auto* button = ScaleMenuItem::create(picture, [this](stage::Ref* sender) { pressButton(sender); });
    button->setTag(tag);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(position);
    buttonMenu->addItem(button);
    return button;
}

stage::Label* PopupLayer::makePicturePanel(const std::string& picture, stage::Size fallbackSize,
                                          const std::string& buttonText) {
    makePanel(picture, fallbackSize);
    panel->setScale(kPopInScale);
    // EaseBackOut overshoots full size slightly before settling. The buttons are children of the
    // panel and grow with it.
    panel->runAction(stage::EaseBackOut::create(stage::ScaleTo::create(kPopInSeconds, 1.0f)));
    makeButtonMenu(2);
    const stage::Size size = panel->getContentSize();
    const std::string folder = kPictureButtons;
    addButton(folder + "button_close.png", kTagPictureClose, {size.width - kCloseInset, size.height - kCloseInset});
    // The centre lies 5 below the panel's lower edge, so the button straddles that edge. A 600 by
    // 400 panel puts it at (300, -5) and the close button at (580, 380).
    ScaleMenuItem* button = addButton(folder + "button.png", kTagPictureButton, {size.width / 2, kButtonBelow});
    stage::Label* label = makeLabel(buttonText, kButtonTextSize, kButtonTextColour);
    const stage::Size buttonSize = button->getContentSize();
    label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button->addChild(label);
    return label;
}

stage::Label* PopupLayer::makeLabel(const std::string& text, float size, stage::Color4B colour) {
    stage::Label* label = stage::Label::create(text, kFont, size, {}, stage::TextHAlignment::Center);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setTextColor(colour);
    return label;
}

void PopupLayer::fitWidth(stage::Label* label, float maxWidth) {
    const float width = label->getContentSize().width;
    // A 300-wide label with a limit of 240 gets scale 0.8. One that already fits keeps whatever
    // scale it has, and a zero width never reaches the division.
    if (width > maxWidth) label->setScale(maxWidth / width);
}

void PopupLayer::pressButton(stage::Ref* sender) {
    // The sound comes first because onButton may take the popup off the screen. The sender must be
    // a node, as the cast below is unchecked.
    playButtonSound();
    onButton(static_cast<stage::Node*>(sender)->getTag());
}

void PopupLayer::playButtonSound() { AppSound::playEffect(kButtonSound); }

void PopupLayer::closePopup() {
    // Kept alive to the end of the frame: the menu whose handler is running lives inside this popup.
    retain();
    // The parent's reference goes here; the one from retain() keeps the popup alive until
    // autorelease gives it up later.
    removeFromParent(true);
    autorelease();
}
