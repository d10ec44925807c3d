/*
 * Builds a one-button message popup for a network failure or for maintenance. init stores the
 * callback, blocks what lies behind and picks one of two set-up methods, which share buildPanel
 * and differ in picture folder, texts and heights. A press comes back through onButton, which
 * tells the callback and then closes the popup.
 */
#include "Classes/popups/CommonPopup.h"

#include <string>

#include "Classes/ui/ScaleMenuItem.h"
#include "Classes/shell/AppLanguage.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"

namespace {

const stage::Color4B kTextColour{73, 42, 21, 255};
const stage::Color4B kButtonTextColour{255, 255, 255, 255};
constexpr float kMessageSize = 26;
constexpr float kDateSize = 22;
constexpr float kButtonTextSize = 23;
constexpr float kButtonY = 73;
// Stands in for a missing panel picture, so the button can still be pressed.
constexpr stage::Size kFallbackPanel{560, 380};

}  // namespace

CommonPopup* CommonPopup::create(E_POPUP kind, Callback callback) {
    return stage::makeAutoreleased<CommonPopup>(kind, std::move(callback));
}

bool CommonPopup::init(E_POPUP popupKind, Callback onPressed) {
    if (!PopupLayer::init()) return false;
    callback = std::move(onPressed);
    kind = popupKind;
    makeBlockMenu();
    // Any kind other than maintenance gets the network error look.
    if (kind == E_POPUP_MAINTENANCE) {
        setMaintanenceUI();
    } else {
        setNetworkErrorUI();
    }
    return true;
}

void CommonPopup::setNetworkErrorUI() {
    const bool korean = AppLanguage::isKorean();
    buildPanel("common/img/popup/network/", "icon_wifi.png", 285,
               korean ? kNetworkMessageKorean : kNetworkMessageEnglish, 173);
}

void CommonPopup::setMaintanenceUI() {
    const bool korean = AppLanguage::isKorean();
    // The panel's width comes back so that the date line, which only this kind has, can be centred
    // between the message at 187 and the button at 73.
    const float w = buildPanel("common/img/popup/maintenance/", "icon_maintenance.png", 291,
                               korean ? kMaintenanceMessageKorean : kMaintenanceMessageEnglish, 187);
    stage::Label* date = makeLabel(kMaintenanceDateLine, kDateSize, kTextColour);
    date->setPosition(w / 2, 150);
    panel->addChild(date);
}

float CommonPopup::buildPanel(const char* folder, const char* icon, float iconY, const char* message, float messageY) {
    const std::string dir = folder;
    // The panel has to exist first: the other parts are its children and take their centre from
    // its width, 280 on the 560 wide fallback.
    makePanel(dir + "popup_back_3.png", kFallbackPanel);
    const float w = panel->getContentSize().width;
    // A missing icon is simply left out; message and button are still built.
    if (stage::Sprite* picture = stage::Sprite::create(dir + icon)) {
        picture->setAnchorPoint({0.5f, 0.5f});
        picture->setPosition(w / 2, iconY);
        panel->addChild(picture);
    }
    stage::Label* text = makeLabel(message, kMessageSize, kTextColour);
    text->setPosition(w / 2, messageY);
    panel->addChild(text);

    makeButtonMenu(4);
    ScaleMenuItem* button = addButton(dir + "button.png", kTagButton, {w / 2, kButtonY});
    stage::Label* label = makeLabel(AppLanguage::isKorean() ? kButtonKorean : kButtonEnglish, kButtonTextSize, kButtonTextColour);
    // The label is a child of the button, so it is centred in the button's own coordinates and
    // moves and scales with it.
    const stage::Size size = button->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    return w;
}

void CommonPopup::callbackMenuButtons(stage::Ref* sender) { pressButton(sender); }

void CommonPopup::onButton(int tag) {
    if (tag != kTagButton) return;
    // The callback may be empty, and calling an empty std::function would throw. It runs before
    // closePopup, while the popup that owns it is still open, and always receives 0.
    if (callback) callback(0);
    closePopup();
}
