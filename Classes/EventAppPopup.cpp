/*
 * Shows the first entry of Util's eventList as a popup with a picture, a link button and a close
 * button. The constructor copies the event and builds the panel; with no event it calls the
 * callback at once and the layer removes itself on entering the scene. Either button can store the
 * time of the next showing, and the link button also opens the event page. Showing and clicking
 * are reported through CommonRPC under the event's name.
 */
#include "Classes/EventAppPopup.h"

#include "Classes/CommonRPC.h"
#include "Classes/InitReply.h"
#include "Classes/ScaleMenuItem.h"
#include "Classes/Util.h"
#include "engine/actions/actions.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/store/settings_store.h"

namespace {

const stage::Color4B kTextColour{72, 42, 20, 255};
constexpr float kButtonTextSize = 23;
constexpr float kCloseInset = 20;
constexpr float kButtonBelow = -5;
constexpr float kPopInScale = 0.3f;
constexpr float kPopInSeconds = 0.3f;
// Stands in for a picture that could not be fetched or saved, so the popup can still be closed.
constexpr stage::Size kFallbackPanel{600, 400};

}  // namespace

EventAppPopup::EventAppPopup(Callback onClosed) : callback(std::move(onClosed)) {
    setPopupInfo();
    if (!hasEvent_) return;
    makeBlockMenu();
    setUi();
}

void EventAppPopup::setPopupInfo() {
    const std::vector<EventInfo>& events = Util::getInstance()->eventList;
    if (events.empty()) {
        // This runs inside the constructor, so the callback must not count on a finished popup.
        if (callback) callback();
        return;
    }
    // A copy is kept, so the popup's later steps do not depend on eventList staying unchanged.
    event_ = events.front();
    hasEvent_ = true;
    imgUrl = event_.imgUrl;
    btnText = event_.btnText;
    eventLink = event_.eventLink;
    eventName = event_.eventName;
}

void EventAppPopup::onEnter() {
    PopupLayer::onEnter();
    if (!hasEvent_) runAction(stage::RemoveSelf::create());
}

std::string EventAppPopup::getImageName(const std::string& url) { return Util::getImageName(url); }

void EventAppPopup::setUi() {
    makePanel(CommonRPC::localImagePath(imgUrl), kFallbackPanel);
    panel->setScale(kPopInScale);
    panel->runAction(stage::EaseBackOut::create(stage::ScaleTo::create(kPopInSeconds, 1.0f)));

    makeButtonMenu(2);
    const stage::Size size = panel->getContentSize();
    addButton(std::string(kFolder) + "button_close.png", kTagClose, {size.width - kCloseInset, size.height - kCloseInset});
    ScaleMenuItem* button = addButton(std::string(kFolder) + "button.png", kTagButton, {size.width / 2, kButtonBelow});
    stage::Label* label = makeLabel(btnText, kButtonTextSize, kTextColour);
    // The button text comes with the event and can have any length, so it is fitted to the width
    // before being centred.
    fitWidth(label, kButtonTextWidth);
    const stage::Size buttonSize = button->getContentSize();
    label->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    button->addChild(label);

    Util* util = Util::getInstance();
    CommonRPC::getInstance()->setEventAction(util->getPackageID(), Util::getOS(), Util::getLanguage(), "show", eventName);
}

void EventAppPopup::menuButtonCallback(stage::Ref* sender) { pressButton(sender); }

void EventAppPopup::onButton(int tag) {
    if (tag == kTagClose) {
        if (callback) {
            // The time is stored before the callback runs, so whatever the callback starts already
            // finds the new value. Without a callback, closing stores nothing.
            storeNextShowing();
            callback();
        }
        closePopup();
    } else if (tag == kTagButton) {
        // The menu goes on with the next event when the host says the app is back.
        storeNextShowing();
        moveEventPage(eventLink);
        closePopup();
    }
}

// Saves the server time plus the event's interval under a key made from the event's tblKey and
// fixDate: a serverTime of 1000 and an interval of 600 store 1600. Without a settings store
// nothing is remembered.
void EventAppPopup::storeNextShowing() {
    stage::SettingsStore* store = Util::settings();
    if (!store) return;
    store->setFloat(InitReply::eventKey(event_.tblKey, event_.fixDate), Util::getInstance()->serverTime + event_.interval);
    store->flush();
}

void EventAppPopup::moveEventPage(const std::string& link) {
    Util* util = Util::getInstance();
    util->moveEventWebView(link);
    CommonRPC::getInstance()->setEventAction(util->getPackageID(), Util::getOS(), Util::getLanguage(), "click", eventName);
}
