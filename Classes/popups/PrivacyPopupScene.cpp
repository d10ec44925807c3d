// The consent panel: two rows with tick boxes and View buttons, and Accept once both are ticked.
#include "Classes/popups/PrivacyPopupScene.h"

#include "Classes/shell/AppSound.h"
#include "Classes/shell/LayerScene.h"
#include "Classes/menu/MainScene.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/gate/PolicyPages.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/shell/HostBridge.h"
#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/image_menu_item.h"
#include "engine/scene/label.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"
#include "engine/store/settings_store.h"

namespace {

const std::string kPictures = "common/img/popup/privacy/";
const char* const kFont = "common/font/marlu.ttf";
const stage::Color4B kTextColour{73, 42, 21, 255};
const char* const kButtonSound = "sound/ui_base_2.mp3";
// Placed from x 76, the area reaches x 576 and so ends before the centre of the View button at 664
// or 720. Rows are 88 apart and the area is 70 high, which leaves 18 between the two.
const stage::Size kRowTouchArea{500, 70};

// The order of rows is the row index used throughout: 0 for the terms, 1 for the privacy policy.
// The initialisers below depend on the field order.
struct Texts {
    const char* title;
    const char* rows[2];
    const char* view;
    const char* accept;
};
const Texts kEnglish{"Term of Service / Privacy Policy",
                     {"I've read and accept the terms of Service (Rquired)",
                      "I've read and Accept the Privacy Policy (Required)"},
                     "View",
                     "Accept"};
const Texts kKorean{"서비스 약관 / 개인정보 보호 정책",
                    {"서비스 이용 약관 동의 (필수)", "개인정보 수집 및 이용 동의 (필수)"},
                    "읽기",
                    "확인"};

// The picture `name` under the consent folder, with the English variant's "_en" unless Korean.
std::string picture(const std::string& name, bool localised, bool korean) {
    // For "form" with localised true this gives "form_en.png" in English and "form.png" in Korean;
    // "check" is asked for with localised false and has one picture for both.
    return kPictures + name + (localised && !korean ? "_en.png" : ".png");
}

stage::Label* makeText(const std::string& text, float size) {
    stage::Label* label = stage::Label::create(text, kFont, size);
    label->setTextColor(kTextColour);
    return label;
}

// Adds a sprite of `file` to `parent`; skipped with a log line when the picture is missing.
stage::Sprite* addPicture(stage::Node* parent, const std::string& file, stage::Vec2 position, int z,
                          int tag = stage::Node::kNoTag) {
    stage::Sprite* sprite = stage::Sprite::create(file);
    if (!sprite) {
        stage::logLine("PrivacyPopupScene: %s missing, left out", file.c_str());
        return nullptr;
    }
    sprite->setPosition(position);
    parent->addChild(sprite, z, tag);
    return sprite;
}

}  // namespace

stage::Scene* PrivacyPopupScene::createScene() { return createSceneWithLayer<PrivacyPopupScene>(); }

bool PrivacyPopupScene::init() {
    if (!Layer::init()) return false;
    // Read once, before anything is built: texts, picture names, the View buttons' x and the
    // documents they open depend on it and must agree.
    korean_ = AppLanguage::isKorean(-1);
    // setUi has to come first, because setMenu measures panel_ and adds the menu to it.
    setUi();
    setMenu();
    return true;
}

void PrivacyPopupScene::setUi() {
    const stage::Size visible = stage::Stage::get().getVisibleSize();
    const stage::Vec2 centre{visible.width / 2, visible.height / 2};
    addPicture(this, kPictures + "background.jpg", centre, 0);
    panel_ = addPicture(this, picture("popup", true, korean_), centre, 1, kTagPanel);
    if (!panel_) {
        // Without the panel picture the scene must still be usable: an empty panel of the usual size.
        panel_ = stage::Node::create();
        // The vertical positions are measured down from the panel's top edge. At height 440 the
        // title sits at y 375, the rows at 275 and 187, and the Accept button at 89.
        panel_->setContentSize({850, 440});
        panel_->setAnchorPoint({0.5f, 0.5f});
        panel_->setPosition(centre);
        addChild(panel_, 1, kTagPanel);
    }
    const Texts& texts = korean_ ? kKorean : kEnglish;
    const stage::Size panel = panel_->getContentSize();
    stage::Label* title = makeText(texts.title, 31);
    title->setAlignment(stage::TextHAlignment::Center);
    title->setPosition(panel.width / 2, panel.height - 65);
    panel_->addChild(title, 3);
    // These two heights are repeated in setMenu's rowY; change both together, or the touch areas
    // drift away from the rows they belong to.
    addRow(0, panel.height - 165);
    addRow(1, panel.height - 253);
}

void PrivacyPopupScene::addRow(int index, float y) {
    const stage::Size panel = panel_->getContentSize();
    const Texts& texts = korean_ ? kKorean : kEnglish;
    addPicture(panel_, picture("form", true, korean_), {panel.width / 2, y}, 0);
    // The tag is 9 for row 0 and 10 for row 1, which is how clickTermBox finds the marker later.
    // It starts hidden to match ticked_, which starts false.
    if (stage::Node* highlight = addPicture(panel_, picture("form_select", true, korean_), {panel.width / 2, y}, 0,
                                            kTagHighlightTerms + index)) {
        highlight->setVisible(false);
    }
    stage::Label* text = makeText(texts.rows[index], 20);
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(126, y);
    panel_->addChild(text, 3);
    addPicture(panel_, picture("check", false, korean_), {98, y}, 3);
    // Tags 4 and 5, exactly 5 below the highlight of the same row; clickTermBox relies on that
    // distance.
    if (stage::Node* tick = addPicture(panel_, picture("check_select", false, korean_), {98, y}, 3,
                                       kTagTickTerms + index)) {
        tick->setVisible(false);
    }
}

void PrivacyPopupScene::setMenu() {
    const stage::Size panel = panel_->getContentSize();
    const Texts& texts = korean_ ? kKorean : kEnglish;
    // One handler serves the row areas, the View buttons and Accept; menuButtonCallbacks tells
    // them apart by tag.
    auto handler = [this](stage::Ref* sender) { menuButtonCallbacks(sender); };
    menu = stage::Menu::create();
    menu->setPosition(0, 0);
    panel_->addChild(menu, 2);

    const float rowY[2] = {panel.height - 165, panel.height - 253};
    const float viewY[2] = {panel.height - 165, panel.height - 254};
    for (int row = 0; row < 2; ++row) {
        // An item without a picture: it only catches touches over the row, so pressing the text
        // ticks the box as well as pressing the box itself.
        stage::MenuItem* area = stage::MenuItem::create(handler);
        area->setContentSize(kRowTouchArea);
        area->setAnchorPoint({0, 0.5f});
        area->setPosition(76, rowY[row]);
        // Tags are the base plus the row, here 2 and 3, and 6 and 7 for the View buttons below.
        // The constants in the header must stay consecutive.
        menu->addItem(area, 0, kTagRowTerms + row);

        stage::Label* label = makeText(texts.view, 21);
        label->setAnchorPoint({0, 0});
        stage::MenuItem* view = stage::MenuItem::create(handler);
        // The item takes the label's size, so the touch area is as large as the word. The label's
        // lower-left anchor makes it fill the item exactly.
        view->setContentSize(label->getContentSize());
        view->addChild(label);
        view->setAnchorPoint({0.5f, 0.5f});
        view->setPosition(korean_ ? 664 : 720, viewY[row]);
        menu->addItem(view, 0, kTagViewTerms + row);
    }

    accept_ = stage::ImageMenuItem::create(kPictures + "button_off.png", kPictures + "button_on.png", handler);
    if (!accept_) {
        stage::logLine("PrivacyPopupScene: Accept button pictures missing");
        // An empty node stands in for the pictures and the size is set by hand, which gives the
        // item an area to press and a centre for its label.
        accept_ = stage::ImageMenuItem::createWithNodes(stage::Node::create(), nullptr, nullptr, handler);
        accept_->setContentSize({220, 70});
    }
    stage::Label* label = makeText(texts.accept, 27);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(accept_->getContentSize().width / 2, accept_->getContentSize().height / 2);
    accept_->addChild(label, 10);
    accept_->setAnchorPoint({0.5f, 0.5f});
    accept_->setPosition(panel.width / 2, panel.height - 351);
    // Nothing is ticked yet. The button was made with the "off" picture as its normal look, the
    // same state updateAcceptLook(false) produces.
    accept_->setEnabled(false);
    menu->addItem(accept_, 0, kTagAccept);
}

void PrivacyPopupScene::menuButtonCallbacks(stage::Ref* sender) {
    AppSound::playEffect(kButtonSound);
    switch (static_cast<stage::Node*>(sender)->getTag()) {
    case kTagRowTerms: clickTermBox(kTagHighlightTerms); break;
    case kTagRowPrivacy: clickTermBox(kTagHighlightPrivacy); break;
    case kTagViewTerms: clickViewBox(kTagViewTerms); break;
    case kTagViewPrivacy: clickViewBox(kTagViewPrivacy); break;
    case kTagAccept: clickAcceptButton(); break;
    default: break;
    }
}

stage::Node* PrivacyPopupScene::panelChild(int tag) const { return panel_->getChildByTag(tag); }

void PrivacyPopupScene::clickTermBox(int highlightTag) {
    // Turns the tag into a row index, 9 to 0 and 10 to 1; the check below keeps other tags from
    // indexing outside ticked_.
    const int row = highlightTag - kTagHighlightTerms;
    if (row < 0 || row > 1) return;
    ticked_[row] = !ticked_[row];
    // Highlight and tick change together: for tag 10 the loop visits 10 and 5. A marker whose
    // picture was missing is passed over, while ticked_ has already changed.
    for (int tag : {highlightTag, highlightTag - 5}) {
        if (stage::Node* marker = panelChild(tag)) marker->setVisible(ticked_[row]);
    }
    // Worked out again on every tick, so unticking one row after both were ticked disables Accept
    // again.
    const bool live = isCheckEnable();
    accept_->setEnabled(live);
    updateAcceptLook(live);
}

void PrivacyPopupScene::updateAcceptLook(bool live) {
    // The two pictures swap roles: a live button shows "on" and turns to "off" while pressed, a
    // disabled one the reverse.
    stage::Sprite* normal = stage::Sprite::create(kPictures + (live ? "button_on.png" : "button_off.png"));
    stage::Sprite* pressed = stage::Sprite::create(kPictures + (live ? "button_off.png" : "button_on.png"));
    // Both pictures are needed before either is set, so a failed load keeps the old look whole.
    // Whether the button works was already settled by setEnabled.
    if (!normal || !pressed) return;
    accept_->setNormalImage(normal);
    accept_->setSelectedImage(pressed);
}

bool PrivacyPopupScene::isCheckEnable() const { return ticked_[0] && ticked_[1]; }

void PrivacyPopupScene::clickViewBox(int tag) {
    // The page is opened from a lambda handed to the gate, not directly. The tag is copied, but
    // korean_ is read through this when the lambda runs.
    ParentalGate::guard(this, [this, tag] {
        HostBridge::showWebView(tag == kTagViewTerms ? PolicyPages::termsOfService(korean_)
                                                                    : PolicyPages::privacyPolicy(korean_));
    });
}

void PrivacyPopupScene::clickAcceptButton() {
    // Disabled first, so a second press during the fade cannot start another fade and another
    // scene change.
    accept_->setEnabled(false);
    // Without a settings store the scene still moves on, but the acceptance is not recorded.
    if (stage::SettingsStore* store = stage::Stage::get().settings()) {
        store->setBool("isCheckPrivacy", true);
        // Flushed now rather than after the fade, so the answer does not depend on the next 1.5
        // seconds.
        store->flush();
    }
    // Starts fully transparent, and z 100 puts it above the panel and background, which are at 1
    // and 0.
    stage::ColorLayer* fade = stage::ColorLayer::create({0, 0, 0, 0}, 1280, 720);
    addChild(fade, 100);
    fade->runAction(stage::Sequence::create({stage::FadeIn::create(kFadeSeconds), stage::RemoveSelf::create()}));
    // The scene change runs on this layer, not on the fade node, which removes itself. Both use
    // kFadeSeconds, so the switch comes when the screen has gone black.
    runAction(stage::Sequence::create({
        stage::Delay::create(kFadeSeconds),
        stage::CallBack::create([] { stage::Stage::get().replaceScene(MainScene::createScene()); }),
    }));
}
