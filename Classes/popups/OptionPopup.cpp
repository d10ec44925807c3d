/*
 * Builds a settings panel from the PopupLayer helpers and turns its two buttons into a report or a
 * close. init stores the callback and the panel path, then setUITwo makes the dim layer, panel,
 * button menu and buttons in that order, because each helper hangs its node on the one made
 * before. A press goes from the button through pressButton to onButton, which decides by tag.
 */
#include "Classes/popups/OptionPopup.h"

#include "Classes/ui/ScaleMenuItem.h"
#include "Classes/shell/AppLanguage.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace {

const stage::Color4B kTextColour{72, 42, 20, 255};
constexpr float kLabelSize = 22;
// Positions count from the panel's lower-left corner; x 351 is the middle of the 702-wide fallback
// panel, and a panel picture of another width does not move them.
constexpr stage::Vec2 kPrivacyIcon{351, 203};
constexpr stage::Vec2 kPrivacyButton{351, 99};
constexpr float kCloseInset = 14;
constexpr stage::Size kFallbackPanel{702, 330};

}  // namespace

OptionPopup* OptionPopup::create(E_CATEGORY category, Callback callback) {
    return stage::makeAutoreleased<OptionPopup>(category, std::move(callback));
}

bool OptionPopup::init(E_CATEGORY layout, Callback onPressed) {
    if (!PopupLayer::init()) return false;
    callback = std::move(onPressed);
    category = layout;
    panelPath = std::string(kFolder) + "popup_back_4.png";
    setUITwo();
    return true;
}

void OptionPopup::setUITwo() {
    makeBlockMenu();
    makePanel(panelPath, kFallbackPanel);
    makeButtonMenu(4);
    createCloseButton();

    // A missing icon is left out and the button below it is still added.
    if (stage::Sprite* icon = stage::Sprite::create(std::string(kFolder) + "icon_setup_privacy.png")) {
        icon->setAnchorPoint({0.5f, 0.5f});
        icon->setPosition(kPrivacyIcon);
        panel->addChild(icon, 2);
    }
    ScaleMenuItem* privacy = addButton(std::string(kFolder) + "button.png", kTagPrivacy, kPrivacyButton);
    stage::Label* label = makeLabel(AppLanguage::isKorean() ? kPrivacyKorean : kPrivacyEnglish, kLabelSize, kTextColour);
    const stage::Size size = privacy->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    privacy->addChild(label);
}

void OptionPopup::createCloseButton() {
    const stage::Size size = panel->getContentSize();
    // On the 702 by 330 fallback the button's centre lands at (688, 316).
    addButton(std::string(kFolder) + "button_close.png", kTagClose, {size.width - kCloseInset, size.height - kCloseInset});
}

void OptionPopup::callbackMenuButtons(stage::Ref* sender) { pressButton(sender); }

void OptionPopup::onButton(int tag) {
    if (tag == kTagPrivacy) {
        // The popup stays open: the page opens over it and the child comes back to it.
        if (callback) callback(kTagPrivacy);
    } else if (tag == kTagClose) {
        closePopup();
    }
}
