/*
 * Builds the dimmed box with its buttons, and stops and restarts sound, scheduler and host music
 * around it. Creating the box freezes nothing: the caller calls freeze, and the buttons only run
 * the callbacks it passed in. The set of paused targets links freeze to whichever comes first,
 * thaw, resumeScheduler or the destructor.
 */
#include "Classes/frame/PauseBox.h"

#include "Classes/shell/AppSound.h"
#include "Classes/shell/HostBridge.h"
#include "Classes/ui/FrameMenuItem.h"
#include "Classes/shell/PlaySettings.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu.h"
#include "engine/scene/sprite.h"

using namespace stage;

namespace {

constexpr uint8_t kDimOpacity = 150;
constexpr const char* kSoundOnPicture = "edit_1.png";
constexpr const char* kSoundOffPicture = "edit_1_1.png";

FrameMenuItem* addButton(Menu* menu, const char* picture, Vec2 at, PauseBox::Callback callback) {
    FrameMenuItem* item = FrameMenuItem::create(picture, std::move(callback));
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(at);
    menu->addItem(item);
    return item;
}

}  // namespace

PauseBox* PauseBox::create(Buttons buttons) { return makeAutoreleased<PauseBox>(std::move(buttons)); }

bool PauseBox::init(Buttons buttons) {
    Size visible = Stage::get().getVisibleSize();
    if (!initWithColor({0, 0, 0, kDimOpacity}, visible.width, visible.height)) return false;
    setName(kName);
    Sprite* box = Sprite::createWithFrameName("edit_box.png");
    // An empty sprite stands in for a missing picture, so the menu still has a parent.
    if (!box) box = Sprite::create();
    box->setPosition(visible.width / 2, visible.height / 2);
    addChild(box);
    float h = box->getContentSize().height;

    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    box->addChild(menu);
    // Button positions are in the box's own space: in a box 200 high, home sits at y 100 and the
    // sound switch at 88.5.
    addButton(menu, "home.png", {59.5f, h / 2}, std::move(buttons.home));
    bool soundOn = PlaySettings::soundOn();
    FrameMenuItem* sound = addButton(menu, soundOn ? kSoundOnPicture : kSoundOffPicture, {150.5f, h / 2 - 11.5f},
                                  std::move(buttons.sound));
    sound->setScale(1.3f);
    cancel_ = addButton(menu, "cancel.png", {243.5f, h / 2}, std::move(buttons.cancel));
    return true;
}

// After a thaw the set is empty and this does nothing.
PauseBox::~PauseBox() { resumeScheduler(); }

void PauseBox::freeze() {
    AppSound::pauseAll();
    frozen_ = Stage::get().scheduler().pauseAllTargets();
    HostBridge::pauseMusic();
}

void PauseBox::thaw() {
    AppSound::resumeAll();
    resumeScheduler();
    HostBridge::resumeMusic();
}

void PauseBox::resumeScheduler() {
    if (frozen_.empty()) return;
    Stage::get().scheduler().resumeTargets(frozen_);
    // Clearing makes a repeated resume harmless.
    frozen_.clear();
}

void PauseBox::switchSound(Ref* soundItem) {
    // Requested before the switch flips, so the click is played under the old setting.
    AppSound::playEffect("sound/ui_base_1.mp3");
    PlaySettings::setSoundOn(!PlaySettings::soundOn());
    const char* look = PlaySettings::soundOn() ? kSoundOnPicture : kSoundOffPicture;
    auto* item = dynamic_cast<ImageMenuItem*>(soundItem);
    // The setting has already changed here; a sender of another type only misses the new picture.
    if (!item) return;
    if (auto* normal = dynamic_cast<Sprite*>(item->getNormalImage())) normal->setSpriteFrame(look);
    // Both images change, or the button would show the old state while pressed.
    if (auto* selected = dynamic_cast<Sprite*>(item->getSelectedImage())) selected->setSpriteFrame(look);
}
