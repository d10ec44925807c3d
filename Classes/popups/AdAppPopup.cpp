/*
 * Shows one record of the server's popupList as a picture panel with a line of text and a store
 * button. init picks the record and builds the panel only if there was one; with an empty list the
 * popup stays blank and removes itself on entering the scene. Button presses arrive in onButton,
 * where the store button has to go through the parental gate before moveAppStore runs.
 */
#include "Classes/popups/AdAppPopup.h"

#include "Classes/server/ServerClient.h"
#include "Classes/server/PopupRotation.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/shell/AppLanguage.h"
#include "engine/actions/actions.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"

namespace {

const stage::Color4B kTextColour{255, 255, 255, 255};
constexpr float kTextSize = 32;
constexpr float kTextY = 396;
constexpr stage::Size kFallbackPanel{720, 460};

}  // namespace

AdAppPopup* AdAppPopup::create() { return stage::makeAutoreleased<AdAppPopup>(); }

bool AdAppPopup::init() {
    if (!PopupLayer::init()) return false;
    setPopupInfo();
    if (!hasPromotion_) return true;
    makeBlockMenu();
    setUi();
    return true;
}

void AdAppPopup::setPopupInfo() {
    const ServerData& data = ServerClient::getInstance()->data;
    const int count = static_cast<int>(data.popupList.size());
    if (count == 0) return;
    int index = PopupRotation::storedIndex();
    // The list may have become shorter since the index was stored: a stored 3 with two records
    // starts again at 0.
    if (index < 0 || index >= count) index = 0;
    const PopupInfo& chosen = data.popupList[index];
    img = chosen.img;
    package = chosen.package;
    imgText = chosen.imgText;
    hasPromotion_ = true;
    // The next promotion popup shows the next record, the first again after the last.
    PopupRotation::recordShown(index + 1, data);
}

void AdAppPopup::onEnter() {
    PopupLayer::onEnter();
    // The removal waits until here because during init the popup has no parent to be removed from.
    if (!hasPromotion_) runAction(stage::RemoveSelf::create());
}

void AdAppPopup::setUi() {
    makePicturePanel(ServerClient::localImagePath(img), kFallbackPanel,
                     AppLanguage::name() == "korean" ? kStoreKorean : kStoreEnglish);
    const stage::Size size = panel->getContentSize();
    stage::Label* text = makeLabel(imgText, kTextSize, kTextColour);
    fitWidth(text, kTextWidth);
    text->setPosition(size.width / 2, kTextY);
    panel->addChild(text);

    // The report sends the member package, so setPopupInfo must have run first.
    report("show");
}

void AdAppPopup::menuButtonCallback(stage::Ref* sender) { pressButton(sender); }

void AdAppPopup::onButton(int tag) {
    if (tag == kTagClose) {
        closePopup();
    } else if (tag == kTagButton) {
        ParentalGate::guard(this, [this] { moveAppStore(package); });
    }
}

// appPackage refers to this popup's own package member, so closePopup comes last, after the final
// use of the string.
void AdAppPopup::moveAppStore(const std::string& appPackage) {
    report("click");
    // The app leaves for the store; the host's return resumes the frame loop.
    stage::Stage::get().pause();
    HostBridge::openStorePage(appPackage);
    closePopup();
}

// The promoted app's package goes in as the last argument, apart from the host's own package id.
void AdAppPopup::report(const std::string& action) const {
    ServerClient::getInstance()->setUserAction(action, HostBridge::getPackageId(), ServerClient::kOs,
                                            AppLanguage::name(), 0, 0, 0, 1, package);
}
