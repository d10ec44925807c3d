/*
 * Shows one promotion as a popup whose contents come from Util's popupList. The constructor picks
 * the record and builds the panel only if there is one; otherwise the layer removes itself once it
 * enters the scene. Button presses pass through pressButton and reach onButton as a tag, which
 * either closes the popup or sends the app to the store. Showing and clicking are both reported
 * through CommonRPC under the chosen package, so the record has to be picked first.
 */
#include "Classes/AdAppPopup.h"

#include "Classes/CommonRPC.h"
#include "Classes/HostBridge.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "engine/actions/actions.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"

namespace {

const stage::Color4B kButtonTextColour{72, 42, 20, 255};
const stage::Color4B kTextColour{255, 255, 255, 255};
constexpr float kButtonTextSize = 23;
constexpr float kTextSize = 32;
constexpr float kTextY = 396;
constexpr float kCloseInset = 20;
constexpr float kButtonBelow = -5;
constexpr float kPopInScale = 0.3f;
constexpr float kPopInSeconds = 0.3f;
constexpr stage::Size kFallbackPanel{720, 460};

}  // namespace

AdAppPopup::AdAppPopup() {
    setPopupInfo();
    if (!hasPromotion_) return;
    makeBlockMenu();
    setUi();
}

// An index outside the list restarts at 0. With three records, showing record 2 stores 3, and the
// next popup finds 3 >= 3 and takes record 0. This also covers a list that has become shorter
// since.
void AdAppPopup::setPopupInfo() {
    Util* util = Util::getInstance();
    const int count = static_cast<int>(util->popupList.size());
    if (count == 0) return;
    int index = util->getPopupIndex();
    if (index < 0 || index >= count) index = 0;
    const PopupInfo& chosen = util->popupList[index];
    img = chosen.img;
    package = chosen.package;
    imgText = chosen.imgText;
    hasPromotion_ = true;
    // The next promotion popup shows the next record, the first again after the last.
    util->setPopupIndex(index + 1);
}

void AdAppPopup::onEnter() {
    PopupLayer::onEnter();
    // The removal waits until here because the constructor runs before the layer has a parent to
    // be removed from.
    if (!hasPromotion_) runAction(stage::RemoveSelf::create());
}

void AdAppPopup::setUi() {
    makePanel(CommonRPC::localImagePath(img), kFallbackPanel);
    panel->setScale(kPopInScale);
    panel->runAction(stage::EaseBackOut::create(stage::ScaleTo::create(kPopInSeconds, 1.0f)));

    makeButtonMenu(2);
    const stage::Size size = panel->getContentSize();
    addButton(std::string(kFolder) + "button_close.png", kTagClose, {size.width - kCloseInset, size.height - kCloseInset});
    ScaleMenuItem* button = addButton(std::string(kFolder) + "button.png", kTagButton, {size.width / 2, kButtonBelow});
    stage::Label* label = makeLabel(Util::getLanguage() == "korean" ? kStoreKorean : kStoreEnglish, kButtonTextSize,
                                    kButtonTextColour);
    // The label becomes a child of the button, so its position is in the button's own space and
    // half the button's size centres it.
    const stage::Size buttonSize = button->getContentSize();
    label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button->addChild(label);

    stage::Label* text = makeLabel(imgText, kTextSize, kTextColour);
    fitWidth(text, kTextWidth);
    text->setPosition(size.width / 2, kTextY);
    panel->addChild(text);

    report("show");
}

void AdAppPopup::menuButtonCallback(stage::Ref* sender) { pressButton(sender); }

void AdAppPopup::onButton(int tag) {
    if (tag == kTagClose) {
        closePopup();
    } else if (tag == kTagButton) {
        moveAppStore(package);
    }
}

void AdAppPopup::moveAppStore(const std::string& appPackage) {
    report("click");
    // The app leaves for the store; the host's return resumes the frame loop.
    stage::Stage::get().pause();
    HostBridge::moveAppStoreJNI(appPackage);
    closePopup();
}

void AdAppPopup::report(const std::string& action) const {
    CommonRPC::getInstance()->setUserAction(action, Util::getInstance()->getPackageID(), Util::getOS(),
                                            Util::getLanguage(), 0, 0, 0, 1, package);
}
