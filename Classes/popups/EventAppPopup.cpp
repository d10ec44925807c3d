/*
 * Shows the first event of the server's list and remembers when it may come back. init copies the
 * event and builds the panel; with no event it runs the callback and leaves the popup blank for
 * onEnter to remove. The close button hands control back through the callback, while the wide
 * button asks the parental gate and then opens the event page without calling it.
 */
#include "Classes/popups/EventAppPopup.h"

#include "Classes/server/ServerClient.h"
#include "Classes/server/InitReply.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/shell/HostBridge.h"
#include "engine/runtime/stage.h"
#include "engine/actions/actions.h"
#include "engine/store/settings_store.h"

namespace {
// Stands in for a picture that could not be fetched or saved, so the popup can still be closed.
constexpr stage::Size kFallbackPanel{600, 400};
}  // namespace

EventAppPopup* EventAppPopup::create(Callback callback) { return stage::makeAutoreleased<EventAppPopup>(std::move(callback)); }

bool EventAppPopup::init(Callback onClosed) {
    if (!PopupLayer::init()) return false;
    // Must be stored before setPopupInfo, which already runs it when the list is empty, so the
    // callback can fire before create has returned.
    callback = std::move(onClosed);
    setPopupInfo();
    if (!hasEvent_) return true;
    makeBlockMenu();
    setUi();
    return true;
}

void EventAppPopup::setPopupInfo() {
    const std::vector<EventInfo>& events = ServerClient::getInstance()->data.eventList;
    if (events.empty()) {
        if (callback) callback();
        return;
    }
    // A copy, because the menu drops the first event from the list while this popup may still need
    // its key, date and interval.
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

void EventAppPopup::setUi() {
    fitWidth(makePicturePanel(ServerClient::localImagePath(imgUrl), kFallbackPanel, btnText), kButtonTextWidth);
    report("show");
}

void EventAppPopup::report(const std::string& type) const {
    ServerClient::getInstance()->setEventAction(HostBridge::getPackageId(), ServerClient::kOs, AppLanguage::name(),
                                             type, eventName);
}

void EventAppPopup::menuButtonCallback(stage::Ref* sender) { pressButton(sender); }

void EventAppPopup::onButton(int tag) {
    if (tag == kTagClose) {
        if (callback) {
            // The time is stored from the copied event before the callback lets the menu move on.
            storeNextShowing();
            callback();
        }
        closePopup();
    } else if (tag == kTagButton) {
        // The menu goes on with the next event when the host says the app is back.
        ParentalGate::guard(this, [this] {
            // The link is passed as a reference to a member, so the popup closes only after the
            // page call.
            storeNextShowing();
            moveEventPage(eventLink);
            closePopup();
        });
    }
}

void EventAppPopup::storeNextShowing() {
    stage::SettingsStore* store = stage::Stage::get().settings();
    if (!store) return;
    const float serverTime = ServerClient::getInstance()->data.serverTime;
    // With server time 1000 and an interval of 600, 1600 is stored. The key includes fixDate, so
    // the same tblKey with another date has its own entry.
    store->setFloat(InitReply::eventKey(event_.tblKey, event_.fixDate), serverTime + event_.interval);
    store->flush();
}

void EventAppPopup::moveEventPage(const std::string& link) {
    HostBridge::openEventPage(link);
    report("click");
}
