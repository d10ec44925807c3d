// The popup of one promoted app: its downloaded picture as the panel with a line of text on it, a
// close button and a wide button that leaves for the app's store page. The server's promotions are
// shown in turn (PopupRotation's stored index); "show" is reported when built and "click" when the
// store button is used.
#pragma once

#include <string>

#include "Classes/popups/PopupLayer.h"

class AdAppPopup : public PopupLayer {
public:
    static constexpr int kTagClose = kTagPictureClose;
    static constexpr int kTagButton = kTagPictureButton;
    static constexpr const char* kStoreKorean = "앱스토어 가기";
    static constexpr const char* kStoreEnglish = "Go to Store";
    // The promotion text is shrunk to this width when wider.
    static constexpr float kTextWidth = 664;

    // Autoreleased; shows the next promotion of popupList (none: the popup takes itself away).
    static AdAppPopup* create();
    bool init() override;

    // ---- building
    void setPopupInfo();
    void setUi();

    // ---- buttons
    void menuButtonCallback(stage::Ref* sender);
    void moveAppStore(const std::string& package);

    void onEnter() override;

    std::string img, package, imgText;

protected:
    void onButton(int tag) override;

private:
    // Reports `action` ("show" / "click") for this promotion.
    void report(const std::string& action) const;

    bool hasPromotion_ = false;
};
