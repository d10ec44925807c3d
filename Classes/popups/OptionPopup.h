// The small settings panel the menu's setup button opens: the privacy-policy entry and a close
// button. What the entry does is the caller's: the popup only reports the pressed button's tag.
#pragma once

#include <functional>
#include <string>

#include "Classes/popups/PopupLayer.h"

// The layout of the option popup; the menu always uses the first.
enum E_CATEGORY {
    E_CATEGORY_MAIN = 0,
};

class OptionPopup : public PopupLayer {
public:
    using Callback = std::function<void(int)>;

    static constexpr int kTagPrivacy = 2;
    static constexpr int kTagClose = 100;
    static constexpr const char* kFolder = "common/img/popup/option/";
    static constexpr const char* kPrivacyKorean = "개인정보방침";
    static constexpr const char* kPrivacyEnglish = "Privacy Policy";

    // Autoreleased; the caller adds it (anchor and position (0, 0)).
    static OptionPopup* create(E_CATEGORY category, Callback callback);
    using PopupLayer::init;
    bool init(E_CATEGORY category, Callback callback);

    // ---- building
    void setUITwo();
    void createCloseButton();

    // The buttons' handler.
    void callbackMenuButtons(stage::Ref* sender);

    Callback callback;
    E_CATEGORY category;
    std::string panelPath;

protected:
    void onButton(int tag) override;
};
