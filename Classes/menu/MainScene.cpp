// The home screen: construction, the landscape and its characters, the thumbnail grid, the way into
// a game, touches and the back key, the quit question and the waiting indicator.
#include "Classes/menu/MainScene.h"

#include <cstdio>

#include "Classes/popups/AdAppPopup.h"
#include "Classes/shell/AppSound.h"
#include "Classes/popups/CommonPopup.h"
#include "Classes/server/ServerClient.h"
#include "Classes/popups/EventAppPopup.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/shell/LayerScene.h"
#include "Classes/ui/ModalDimLayer.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/story/StoryShelf.h"
#include "Classes/popups/OptionPopup.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/gate/PolicyPages.h"
#include "Classes/ui/ScaleMenuItem.h"
#include "Classes/popups/ToastBox.h"
#include "Classes/menu/MenuLook.h"
#include "Classes/menu/ThumbnailGrid.h"
#include "Classes/server/PopupRotation.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/shell/Selection.h"
#include "engine/actions/actions.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/runtime/touch_listener.h"
#include "engine/runtime/fade_transition.h"
#include "engine/scene/menu.h"
#include "engine/scene/parallax.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "skeleton/skeleton_node.h"

namespace {

// The live menu: the one whose resume handler the host bridge holds. A menu going clears the
// handler only while it is the live one, so a late callback never reaches a dead menu and a menu
// going after its successor came does not take the successor's handler away.
MainScene* g_liveMenu = nullptr;

// The line the log has always shown when a game was chosen; log readers look for it as it stands.
constexpr const char* kGameChosenLog = "thema --- x";

constexpr float kResumeNoticeDelay = 0.3f;
// Stacking order over the content layer at 0: menus and the main character at 3, popups at 180,
// the waiting indicator at 185, network errors at 190. An error thus stays visible over a popup or
// the indicator.
constexpr int kLoadingZ = 185;
constexpr int kMenuZ = 3;
constexpr int kPopupZ = 180;
constexpr int kNetworkErrorZ = 190;
// Header pictures of the server are scaled to this width, or a little less when they are wider.
constexpr float kHeaderPictureWidth = 112;
constexpr float kHeaderWidePictureWidth = 105;

// What the server said at the last start-up exchange.
ServerData& serverData() { return ServerClient::getInstance()->data; }

stage::Menu* makeEmptyMenu() {
    stage::Menu* menu = stage::Menu::create();
    menu->setPosition(0, 0);
    return menu;
}

}  // namespace

stage::Scene* MainScene::createScene() { return createSceneWithLayer<MainScene>(); }

MainScene::~MainScene() {
    if (g_liveMenu != this) return;
    g_liveMenu = nullptr;
    HostBridge::setResumeHandler({});
}

bool MainScene::init() {
    if (!Layer::init()) return false;
    // Stays true until the first server result is handled. makeBg() and setHeader() build only
    // while it is set, so the screen is not built twice.
    firstBuild = true;
    g_liveMenu = this;
    HostBridge::setResumeHandler([this] { onResume(); });

    stage::EventDispatcher& events = stage::Stage::get().eventDispatcher();
    stage::TouchListener* touches = stage::TouchListener::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](stage::Touch* touch, stage::Event* event) { return onTouchBegan(touch, event); };
    events.addListener(touches, this);
    stage::KeyboardListener* keys = stage::KeyboardListener::create();
    keys->onKeyReleased = [this](stage::KeyCode key, stage::Event* event) { onKeyReleased(key, event); };
    events.addListener(keys, this);
    touchEnabled = true;

    strings = StringTable::load(StringTable::gameTableName(AppLanguage::kContentSuffix));
    // Sheets go in before makeBg(), which ends in requestInfo(): its waiting indicator needs the
    // "load_anim" registered here, and without it shows the dimming alone.
    loadSheets();

    PlaySettings::applySoundVolumes();
    AppSound::playMusic("back.mp3");

    contentLayer = stage::Layer::create();
    addChild(contentLayer, 0);
    makeBg();
    return true;
}

void MainScene::loadSheets() {
    stage::Assets* assets = stage::Stage::get().assets();
    if (!assets) return;
    const std::string atlas = MenuLook::current().atlasName;
    for (const std::string& stem : {atlas, std::string("img_box"), std::string("img_icon")}) {
        if (!assets->sheets().isSheetLoaded(stem + ".plist")) assets->sheets().addSheet(stem + ".plist", stem + ".png");
    }
    stage::Animation* loading = stage::Animation::createWithFrameNames(
        assets->sheets(), {"load_1.png", "load_2.png", "load_3.png", "load_2.png"}, 0.2f);
    assets->animations().addAnimation(loading, "load_anim");
}

// ---- landscape and characters

void MainScene::makeBg() {
    if (!firstBuild) return;
    headerMenu = makeEmptyMenu();
    addChild(headerMenu, kMenuZ);
    // The main character comes first in `characters`, the landscape characters after it.
    addMainCharacter();
    makeLandscape();
    const MenuLook& info = MenuLook::current();
    if (stage::Sprite* title = stage::Sprite::create(info.titleImage)) {
        // Placed by distance from the top: with a visible height of 768 the title sits at y = 340,
        // and a taller screen moves it up by the same amount.
        title->setPosition(512, stage::Stage::get().getVisibleSize().height - 428);
        addChild(title, 1);
    }
    topMenu = makeEmptyMenu();
    addChild(topMenu, kMenuZ);
    // Last, because it may show a popup at once, and a good reply fills the header menu made
    // above.
    requestInfo();
}

void MainScene::makeLandscape() {
    const MenuLook& info = MenuLook::current();
    const float h = stage::Stage::get().getVisibleSize().height;
    landscape_ = stage::Parallax::create();
    landscape_->setPosition(0, 0);
    float width = 0;
    // Two copies lie side by side so that one fills the gap the other leaves while scrolling. If
    // the picture is missing the loop ends with width 0: nothing scrolls and no landscape
    // character is made.
    for (int copyIndex = 0; copyIndex < 2; ++copyIndex) {
        stage::Sprite* copy = stage::Sprite::create(info.backImage);
        if (!copy) {
            stage::logLine("MainScene: landscape %s missing", info.backImage.c_str());
            break;
        }
        copy->setAnchorPoint({0, 0});
        width = copy->getContentSize().width;
        if (!info.backOverlayImage.empty()) {
            if (stage::Sprite* overlay = stage::Sprite::create(info.backOverlayImage)) {
                overlay->setAnchorPoint({0, 0.5f});
                overlay->setPosition(0, h - 116);
                copy->addChild(overlay);
            }
        }
        landscape_->addChild(copy, 0, {1, 1}, {width * copyIndex, 0});
        addLandscapeCharacters(copy);
    }
    contentLayer->addChild(landscape_);
    if (width > 0) landscapeWidth_ = width;
    if (width > 0) {
        // Once moved by -width, the second copy lies exactly where the first began, so placing the
        // parallax back at 0 cannot be seen. With a width of 2000, the second copy goes from x =
        // 2000 to 0, just where the first one is after the jump.
        landscape_->runAction(stage::RepeatForever::create(stage::Sequence::create({
            stage::MoveTo::create(kLandscapeScrollSeconds, {-width, 0}),
            stage::Place::create({0, 0}),
        })));
    }
}

void MainScene::addMainCharacter() {
    const MenuLook& info = MenuLook::current();
    const std::string stem = info.mainCharacterName.empty() ? "all" : info.mainCharacterName;
    skel::SkeletonNode* character = skel::SkeletonNode::createWithFiles(stem + ".json", stem + ".atlas", 1.0f);
    if (!character) {
        stage::logLine("MainScene: main character %s missing, left out", stem.c_str());
        // An empty place keeps every landscape character at its index (the twins are found by it).
        characters.emplace_back(nullptr);
        return;
    }
    character->setPosition(info.mainCharacterPos);
    addChild(character, kMenuZ, 0);
    setUpCharacter(character);
}

void MainScene::addLandscapeCharacters(stage::Node* copy) {
    const MenuLook& info = MenuLook::current();
    // Goes up to the shorter of the two lists. They need equal lengths, because twinOf() and
    // onTouchBegan() reckon with the number of names.
    for (size_t i = 0; i < info.backCharacterNames.size() && i < info.backCharacterPos.size(); ++i) {
        const std::string& stem = info.backCharacterNames[i];
        skel::SkeletonNode* character = skel::SkeletonNode::createWithFiles(stem + ".json", stem + ".atlas", 1.0f);
        if (!character) {
            stage::logLine("MainScene: landscape character %s missing, left out", stem.c_str());
            characters.emplace_back(nullptr);
            continue;
        }
        character->setPosition(info.backCharacterPos[i]);
        copy->addChild(character, 1, 0);
        setUpCharacter(character);
    }
}

// Sets the resting state: animation "1" looping on track 0, with tag 0. performReaction() sets tag
// 1 and plays "2" once on track 1; the listener here brings the character back to rest when that
// ends.
void MainScene::setUpCharacter(skel::SkeletonNode* character) {
    character->setAnimation(0, "1", true);
    character->setCompleteListener([character](skel::TrackEntry& entry) {
        // The looping rest animation on track 0 completes too, at each round; only the end of a
        // reaction counts.
        if (entry.trackIndex() != 1) return;
        character->setTag(0);
        character->setToSetupPose();
        character->clearTracks();
        character->setAnimation(0, "1", true);
    });
    characters.emplace_back(character);
}

// ---- thumbnail grid

void MainScene::makeMenu() {
    if (gameMenu) gameMenu->removeFromParent();
    gameMenu = makeEmptyMenu();
    contentLayer->addChild(gameMenu, 2);
    const float h = stage::Stage::get().getVisibleSize().height;
    const MenuLook& look = MenuLook::current();
    const std::vector<ThumbnailGrid::Place> places = ThumbnailGrid::layout(GameFactory::gameCount(), h);
    for (int i = 0; i < int(places.size()); ++i) {
        auto* item = FrameMenuItem::create(look.thumbnailFrame(i), [this](stage::Ref* sender) { gameCallBack(sender); });
        // The tag carries the game's index; gameCallBack() reads it back from the tapped item.
        item->setTag(i);
        item->setPosition(places[size_t(i)].centre);
        if (places[size_t(i)].scale != 1) item->setScale(places[size_t(i)].scale);
        gameMenu->addItem(item);
    }
    if (storyMenu) storyMenu->removeFromParent();
    storyMenu = StoryShelf::makeBookMenu([this] {
        if (!getChildByTag(kTagStoryShelf)) addChild(StoryShelf::create(), kPopupZ, kTagStoryShelf);
    });
    contentLayer->addChild(storyMenu, 2);
}

// ---- the way into a game

void MainScene::setMenusEnabled(bool enabled) {
    // The grid and the book menu are missing until setHeader() has run, hence the null check.
    // touchEnabled shuts off the landscape characters too, which are not in any menu.
    for (stage::Menu* menu : {topMenu, gameMenu, headerMenu, storyMenu}) {
        if (menu) menu->setEnabled(enabled);
    }
    touchEnabled = enabled;
}

void MainScene::gameCallBack(stage::Ref* sender) {
    // Locked before the voice and the delay, so a second tap cannot start another game meanwhile.
    // goGame() unlocks again only if no scene could be made.
    setMenusEnabled(false);
    startChosenGame(static_cast<stage::Node*>(sender)->getTag());
}

void MainScene::startChosenGame(int index) {
    stage::logLine("%s", kGameChosenLog);
    char voice[64];
    std::snprintf(voice, sizeof voice, "game%d_%d_en/title.mp3", Selection::current().gameSubject, index);
    AppSound::playEffect(voice);
    // The wait runs as an action of this menu, so it ends with the menu and `this` is still valid
    // in goGame().
    runAction(stage::Sequence::create({
        stage::Delay::create(kGameStartDelay),
        stage::CallBack::create([this, index] { goGame(index); }),
    }));
}

void MainScene::goGame(int index) {
    stage::Scene* game = GameFactory::createScene(index);
    if (!game) {
        stage::logLine("MainScene: no game scene for index %d, staying on the menu", index);
        setMenusEnabled(true);
        return;
    }
    stage::Stage::get().replaceScene(stage::FadeTransition::create(kGameFadeSeconds, game));
}

// ---- input

int MainScene::twinOf(int i) const {
    // Index 0 is the main character, 1 to n the first copy's characters and n + 1 to 2n the
    // second's. With n = 3, index 2 pairs with 5 and 5 with 2. The main character has no twin, so
    // callers pass 1 or more.
    const int perCopy = static_cast<int>(MenuLook::current().backCharacterNames.size());
    return i <= perCopy ? i + perCopy : i - perCopy;
}

bool MainScene::onTouchBegan(stage::Touch* touch, stage::Event*) {
    if (!touchEnabled || !landscape_) return false;
    // Bounding boxes are measured in each copy's own space; a touch on the second copy is moved
    // back by one landscape width into that space.
    stage::Vec2 point = landscape_->convertToNodeSpace(touch->getLocation());
    if (point.x >= landscapeWidth_) point.x -= landscapeWidth_;
    const int perCopy = static_cast<int>(MenuLook::current().backCharacterNames.size());
    // Starts at 1: the main character does not answer touches.
    for (int i = 1; i < static_cast<int>(characters.size()); ++i) {
        skel::SkeletonNode* character = characters[i].get();
        if (!character) continue;
        character->advance(0);
        // Tag 1 means a reaction is still playing; such a character is passed over, not started
        // again.
        if (character->getTag() != 0 || !character->getBoundingBox().containsPoint(point)) continue;
        performReaction(character);
        const int twin = twinOf(i);
        // The twin plays along, so both copies look the same when the scroll jumps back to its
        // start. Its place is null if its files did not load.
        if (twin > 0 && twin < static_cast<int>(characters.size()) && characters[twin]) {
            performReaction(characters[twin].get());
        }
        // Both copies share one voice: with three names, index 5 plays number 2.
        playVoice(i <= perCopy ? i : i - perCopy);
        break;
    }
    // Never claims the touch, so the buttons under the finger still get it.
    return false;
}

void MainScene::playVoice(int number) {
    char voice[128];
    std::snprintf(voice, sizeof voice, "%s%d.mp3", MenuLook::current().voicePrefix.c_str(), number);
    AppSound::playEffect(voice);
}

void MainScene::performReaction(skel::SkeletonNode* character) {
    // Tag 1 keeps onTouchBegan() away until the listener from setUpCharacter() clears it. The
    // reaction must play on track 1: a completion on any other track is ignored there, and the
    // character would stay at tag 1.
    character->setTag(1);
    character->setToSetupPose();
    character->clearTracks();
    character->setAnimation(1, "2", false);
}

void MainScene::onKeyReleased(stage::KeyCode key, stage::Event*) {
    if (key != stage::KeyCode::Back || updateLocked) return;
    // An event notice has its own branch: closing it with the back key must bring up the next
    // event, as its own callback does. Other popups are left to closeOpenPopup(), and with none of
    // those open the key asks about quitting.
    if (stage::Node* event = getChildByTag(kTagEventPopup)) {
        event->removeFromParent();
        offerNextEvent();
        return;
    }
    if (closeOpenPopup()) return;
    showQuitQuestion();
}

bool MainScene::closeOpenPopup() {
    // Closes the first one found and stops, so each press takes away one popup. The network error,
    // maintenance and waiting layers are not listed and are therefore not closed here.
    for (int tag : {kTagStoryShelf, kTagPromotionPopup, kTagOptionPopup, kTagNoticeToast, kTagQuitDialog}) {
        if (stage::Node* popup = getChildByTag(tag)) {
            // Cleared before removal, so ToastBox does not go on naming a removed box as the
            // current one.
            if (popup == ToastBox::current()) ToastBox::forgetCurrent();
            popup->removeFromParent();
            return true;
        }
    }
    return false;
}

// ---- dialogs and the waiting indicator

void MainScene::showQuitQuestion() {
    auto* toast = ToastBox::create(
        [](ToastBox*, int index) {
            // Index 1 is the second button, "yes"; other answers leave the app running.
            if (index == 1) HostBridge::exitApp(0);
        },
        strings.get("finish"), strings.get("no"), strings.get("yes"), true);
    toast->setTag(kTagQuitDialog);
    toast->setName("toast");
    addChild(toast, 100);
}

void MainScene::showLoading() {
    if (getChildByTag(kTagLoading)) return;
    ModalDimLayer* dim = ModalDimLayer::create(100);
    addChild(dim, kLoadingZ, kTagLoading);
    stage::Size visible = stage::Stage::get().getVisibleSize();
    stage::Assets* assets = stage::Stage::get().assets();
    stage::Animation* loading = assets ? assets->animations().animation("load_anim") : nullptr;
    if (!loading || loading->getFrames().empty()) return;
    stage::Sprite* spinner = stage::Sprite::createWithFrame(loading->getFrames().front().frame.get());
    spinner->setPosition(visible.width / 2, visible.height / 2);
    dim->addChild(spinner);
    spinner->runAction(stage::RepeatForever::create(stage::Animate::create(loading)));
}

void MainScene::hideLoading() { removeChildByTag(kTagLoading); }

void MainScene::clickedButtonAtIndex(ToastBox*, int) {}

// ---- server-driven flow

void MainScene::requestInfo() {
    // With no connection the server is not asked. setHeader() is then not reached, so the header
    // buttons and the game thumbnails are not made.
    if (!HostBridge::isWifiConnected() && !HostBridge::isNetworkConnected()) {
        showNetworkError();
        firstBuild = false;
        return;
    }
    showLoading();
    // The reply may arrive after this menu is gone. The token is a member and dies with the menu,
    // so `this` is used only after the weak pointer has been checked.
    std::weak_ptr<int> alive = lifeToken_;
    ServerClient::getInstance()->startNetwork([this, alive](bool success) {
        if (!alive.expired()) onStartupResult(success);
    });
}

void MainScene::onStartupResult(bool success) {
    removeChildByTag(kTagLoading);
    // The order matters: no reply, then a server that is not active, then an app older than the
    // server asks for. Version 12 against 13 brings the update notice; 13 against 13 goes on.
    // Header, games and notices come only in the last branch.
    if (!success) {
        showNetworkError();
    } else if (serverData().active != 1) {
        showMaintenance();
    } else if (HostBridge::getVersionCode() < serverData().versionCode) {
        showUpdateNotice();
    } else {
        setHeader();
        showEventPopUp();
    }
    // Cleared only now, because setHeader() above does nothing once it is false.
    firstBuild = false;
}

void MainScene::addPopup(stage::Node* popup, int z, int tag) {
    popup->setAnchorPoint({0, 0});
    popup->setPosition(0, 0);
    addChild(popup, z, tag);
}

void MainScene::showNetworkError() {
    if (getChildByTag(kTagNetworkError)) return;
    auto* popup = CommonPopup::create(E_POPUP_NETWORK_ERROR, [](int) { HostBridge::exitApp(0); });
    addPopup(popup, kNetworkErrorZ, kTagNetworkError);
}

void MainScene::showMaintenance() {
    auto* popup = CommonPopup::create(E_POPUP_MAINTENANCE, [](int) { HostBridge::exitApp(0); });
    addPopup(popup, kPopupZ, kTagMaintenance);
}

void MainScene::showUpdateNotice() {
    // From here on onKeyReleased() ignores the back key, so it cannot take the notice away.
    updateLocked = true;
    const bool korean = AppLanguage::isKorean();
    // Closing the grown-ups' gate brings the notice back: the app can only be updated.
    auto* toast = ToastBox::create(
        [this](ToastBox*, int) {
            // The gate has closed itself before it runs the second action, so the notice can
            // return and its button can open a new gate.
            ParentalGate::guard(this, [] { HostBridge::updateAppAndExit(); }, [this] { showUpdateNotice(); });
        },
        korean ? "최신 버전으로 업데이트가 필요해요." : "Update the app to the latest version.", korean ? "확인" : "Ok", "",
        true);
    addPopup(toast, kPopupZ, kTagNoticeToast);
}

// ---- header

void MainScene::setHeader() {
    if (!firstBuild) return;
    const float h = stage::Stage::get().getVisibleSize().height;
    if (stage::Sprite* strip = stage::Sprite::create("image/main/button_ad.png")) {
        strip->setPosition(145, h - 69);
        addChild(strip, 2);
    }
    // A picture that could not be fetched or saved leaves its button inert.
    addHeaderButton(ServerClient::localImagePath(serverData().moreIcon), kTagMoreApp, {102, h - 19});
    addHeaderButton(ServerClient::localImagePath(serverData().youtubeImage), kTagVideo, {216, h - 19});
    // The app's own picture has its right size already, so the scaling by width is undone.
    addHeaderButton("image/main/button_setup.png", kTagSetup, {967, h - 9})->setScale(1);
    reportMoreApp("show");
    makeMenu();
}

ScaleMenuItem* MainScene::addHeaderButton(const std::string& picture, int tag, stage::Vec2 position) {
    auto* button = ScaleMenuItem::create(picture, [this](stage::Ref* sender) { callbackHeaderButtons(sender); });
    button->setTag(tag);
    button->setAnchorPoint({0.5f, 1});
    button->setPosition(position);
    // The server's pictures are brought to the header's height whatever their size.
    const float w = button->getContentSize().width;
    // A picture 56 wide gets scale 2 and ends up 112 wide; one 210 wide gets 0.5 and ends up 105.
    // A width of 0 keeps its scale, which avoids dividing by zero.
    if (w > 0) button->setScale(w <= kHeaderPictureWidth ? kHeaderPictureWidth / w : kHeaderWidePictureWidth / w);
    headerMenu->addItem(button);
    return button;
}

void MainScene::reportMoreApp(const std::string& action) {
    ServerClient::getInstance()->setUserAction(action, HostBridge::getPackageId(), ServerClient::kOs, AppLanguage::name(), 1,
                                            0, 0, 0, serverData().morePackage);
}

void MainScene::callbackHeaderButtons(stage::Ref* sender) {
    AppSound::playEffect("sound/ui_base_2.mp3");
    switch (static_cast<stage::Node*>(sender)->getTag()) {
        case kTagMoreApp:
            // Store page and click report both wait for the gate; closing it does neither. The
            // package name is read when the gate is passed, not when the button is tapped.
            ParentalGate::guard(this, [this] {
                HostBridge::openStorePage(serverData().morePackage);
                reportMoreApp("click");
            });
            break;
        case kTagVideo:
            ParentalGate::guard(this, [] { HostBridge::openVideoChannel(serverData().youtubeLink); });
            break;
        case kTagSetup: {
            auto* popup = OptionPopup::create(E_CATEGORY_MAIN, [this](int index) {
                stage::logLine("%s [%d] %s , Button Index : %d", __FILE__, __LINE__, "callbackHeaderButtons", index);
                // Index 0 is the language question and 2 the privacy page, which stands behind the
                // gate. Other indexes are only logged.
                if (index == 0) changeLanguage();
                if (index == 2) ParentalGate::guard(this, [this] { showWebView(); });
            });
            addPopup(popup, kPopupZ, kTagOptionPopup);
            break;
        }
        default:
            break;
    }
}

void MainScene::changeLanguage() {
    AppSound::playEffect("sound/ui_base_1.mp3");
    auto* toast = ToastBox::create([](ToastBox*, int) {}, strings.get("lang_change"), strings.get("no"), strings.get("yes"), true);
    // At the network error height of 190, so it lies above the option popup at 180 it was opened
    // from.
    addPopup(toast, kNetworkErrorZ, kTagNoticeToast);
}

void MainScene::showWebView() {
    HostBridge::showWebView(PolicyPages::privacyPolicy(AppLanguage::name() == "korean"));
}

// ---- notices

void MainScene::showEventPopUp() {
    if (serverData().eventList.empty()) {
        showAppAdPopUp();
        return;
    }
    auto* popup = EventAppPopup::create([this] { offerNextEvent(); });
    addPopup(popup, kPopupZ, kTagEventPopup);
}

void MainScene::offerNextEvent() {
    // With two events, closing the first erases it and shows the second; closing that leaves the
    // list empty, and showEventPopUp() goes on to the promotion. The list is the server client's
    // own, not a copy.
    std::vector<EventInfo>& events = serverData().eventList;
    // Checked because onResume() also comes here, when the list may be empty, and erasing from an
    // empty vector is undefined.
    if (!events.empty()) events.erase(events.begin());
    showEventPopUp();
}

void MainScene::showAppAdPopUp() {
    if (!PopupRotation::isDue(serverData()) || serverData().popupList.empty()) return;
    auto* popup = AdAppPopup::create();
    addPopup(popup, kPopupZ, kTagPromotionPopup);
}

void MainScene::onResume() {
    // The timer belongs to this menu and goes with it, so unlike the server reply it needs no life
    // token.
    scheduleOnce([this](float) { offerNextEvent(); }, kResumeNoticeDelay, "onResume");
}
