// The popup of one server event: the event's downloaded picture as the panel, a close button at its
// top right and a wide button under it that opens the event's page. It shows the first event the
// server listed, reports "show" when built and "click" when its button is used, and on closing or
// using it stores when the event may be offered again (server time + the event's interval).
#pragma once

#include <functional>
#include <string>

#include "Classes/server/EventInfo.h"
#include "Classes/popups/PopupLayer.h"

class EventAppPopup : public PopupLayer {
public:
    using Callback = std::function<void()>;

    static constexpr int kTagClose = kTagPictureClose;
    static constexpr int kTagButton = kTagPictureButton;
    // The button text is shrunk to this width when wider.
    static constexpr float kButtonTextWidth = 124;

    // Autoreleased; `callback` (may be empty) runs when the popup is closed. With no event to show
    // it runs the callback at once and the popup takes itself away.
    static EventAppPopup* create(Callback callback);
    using PopupLayer::init;
    bool init(Callback callback);

    // ---- building
    void setPopupInfo();
    void setUi();

    // ---- buttons
    void menuButtonCallback(stage::Ref* sender);
    void moveEventPage(const std::string& link);

    void onEnter() override;

    Callback callback;
    std::string imgUrl, btnText, eventLink, eventName;

protected:
    void onButton(int tag) override;

private:
    // Keeps server time + interval under the event's key, so the event rests until then.
    void storeNextShowing();
    // Reports `type` ("show" / "click") for this event.
    void report(const std::string& type) const;

    EventInfo event_;
    bool hasEvent_ = false;
};
