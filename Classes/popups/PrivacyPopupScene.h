// The first-start consent scene: the guardian ticks the terms of service and the privacy policy
// (each can be read through its View button) and then presses Accept, which is live only while both
// are ticked. Accepting stores "isCheckPrivacy" and fades to the main menu; there is no way back.
#pragma once

#include "engine/scene/layer.h"

namespace stage {
class ImageMenuItem;
class Menu;
class Ref;
class Scene;
}

class PrivacyPopupScene : public stage::Layer {
public:
    // ---- tags (on the panel)
    static constexpr int kTagPanel = 1;
    static constexpr int kTagRowTerms = 2;
    static constexpr int kTagRowPrivacy = 3;
    static constexpr int kTagTickTerms = 4;
    static constexpr int kTagTickPrivacy = 5;
    static constexpr int kTagViewTerms = 6;
    static constexpr int kTagViewPrivacy = 7;
    static constexpr int kTagAccept = 8;
    static constexpr int kTagHighlightTerms = 9;
    static constexpr int kTagHighlightPrivacy = 10;
    static constexpr float kFadeSeconds = 1.5f;

    static stage::Scene* createScene();
    bool init() override;

    // ---- building
    void setUi();
    void setMenu();

    // ---- buttons
    void menuButtonCallbacks(stage::Ref* sender);
    // Ticks or unticks row `highlightTag` (9 or 10).
    void clickTermBox(int highlightTag);
    // Opens the document of View button `tag` (6 or 7).
    void clickViewBox(int tag);
    void clickAcceptButton();
    // True when both rows are ticked.
    bool isCheckEnable() const;

    stage::Menu* menu = nullptr;

private:
    void addRow(int index, float y);
    stage::Node* panelChild(int tag) const;
    void updateAcceptLook(bool live);

    stage::Node* panel_ = nullptr;
    stage::ImageMenuItem* accept_ = nullptr;
    // What the markers show; kept apart so a missing marker picture cannot lock the guardian out.
    bool ticked_[2] = {false, false};
    bool korean_ = false;
};
