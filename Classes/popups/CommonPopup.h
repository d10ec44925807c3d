// The status popup that tells the child (or the parent) the app cannot go on: the network failed
// while the menu talked to the server, or the service is under maintenance. An icon, a message in
// the current language and one button; everything behind it is dimmed and untouchable. The button
// reports to the callback and closes the popup (the menu's callback ends the app).
#pragma once

#include <functional>

#include "Classes/popups/PopupLayer.h"

// The kind of status popup.
enum E_POPUP {
    E_POPUP_NETWORK_ERROR = 0,
    E_POPUP_MAINTENANCE = 1,
};

class CommonPopup : public PopupLayer {
public:
    using Callback = std::function<void(int)>;

    static constexpr int kTagButton = 100;

    // Autoreleased; the caller adds it (anchor and position (0, 0)).
    static CommonPopup* create(E_POPUP kind, Callback callback);
    using PopupLayer::init;
    bool init(E_POPUP kind, Callback callback);

    // ---- building
    void setNetworkErrorUI();
    void setMaintanenceUI();

    // The button's handler.
    void callbackMenuButtons(stage::Ref* sender);

    // ---- texts, Korean and English
    static constexpr const char* kNetworkMessageKorean = "네트워크 연결이 불안정해요.\n앱을 재실행해 주세요.";
    static constexpr const char* kNetworkMessageEnglish = "Something went wrong.\nPlease try again.";
    static constexpr const char* kMaintenanceMessageKorean = "서비스 점검 중이에요.";
    static constexpr const char* kMaintenanceMessageEnglish = "The app is current under\nmaintenance.";
    // Shown in both languages.
    static constexpr const char* kMaintenanceDateLine = "(점검 일시 : 2021/02/03))";
    static constexpr const char* kButtonKorean = "확인";
    static constexpr const char* kButtonEnglish = "OK";

    Callback callback;
    E_POPUP kind;

protected:
    void onButton(int tag) override;

private:
    // Panel, icon, message and button of the kind's picture folder; the panel's width.
    float buildPanel(const char* folder, const char* icon, float iconY, const char* message, float messageY);
};
