/*
 * Puts a digit question in front of an action and runs the action once the digits are tapped.
 * guard() ties both actions to their owner, and init() builds the panel with either the question
 * or, during a lockout, a countdown. Keypad taps go through onDigit() to the challenge. A pass, a
 * failure, the close button and the back key all end in finish(), which closes the gate first and
 * then runs the chosen action. Wrong answers are reported to the shared GateLockout, so a lockout
 * outlasts the gate that caused it.
 */
#include "Classes/gate/ParentalGate.h"

#include <cmath>

#include "Classes/shell/AppSound.h"
#include "Classes/gate/GateKeypad.h"
#include "Classes/gate/GateLockout.h"
#include "Classes/gate/GateSwitch.h"
#include "engine/base/log.h"
#include "engine/runtime/keyboard_listener.h"
#include "engine/runtime/stage.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"

namespace {

const stage::Color4B kInk{72, 42, 20, 255};
const stage::Color4B kWordsColour{200, 60, 40, 255};
constexpr stage::Size kFallbackPanel{700, 480};
constexpr float kTitleSize = 30;
constexpr float kRequestSize = 24;
constexpr float kWordsSize = 36;
constexpr float kTitleBelowTop = 78;
constexpr float kRequestBelowTop = 124;
constexpr float kWordsBelowTop = 166;
constexpr float kCloseInset = 40;
constexpr float kTextWidth = 560;

// `action`, run only while `owner` is still on screen.
ParentalGate::Action whileShown(stage::Node* owner, ParentalGate::Action action) {
    // An empty action stays empty, so finish() can tell there is nothing to run; a wrapper would
    // never test as empty.
    if (!action) return action;
    return [kept = stage::RefPtr<stage::Node>(owner), action = std::move(action)] {
        if (!kept || kept->isRunning()) action();
    };
}

// The app's running time: frames run (none while it is in the background) times their length, which
// on every clock, the virtual one of tests and scripts too, is the time its scenes have lived.
double appSeconds() {
    const stage::Stage& stage = stage::Stage::get();
    // With an interval of 1/60 s, 90 frames count as 1.5 s.
    return double(stage.getFrameCount()) * stage.getAnimationInterval();
}

constexpr const char* kShutTimer = "gate-shut";

}  // namespace

stage::Node* ParentalGate::popupLayer() {
    stage::Scene* scene = stage::Stage::get().getRunningScene();
    if (!scene) return nullptr;
    return scene->getChildren().empty() ? scene : scene->getChildren().front();
}

void ParentalGate::guard(stage::Node* owner, Action onPassed, Action onClosed) {
    // With the gate off the action runs before guard() returns, so callers must not rely on it
    // coming later.
    if (!GateSwitch::isOn()) {
        if (onPassed) onPassed();
        return;
    }
    onPassed = whileShown(owner, std::move(onPassed));
    onClosed = whileShown(owner, std::move(onClosed));
    stage::Node* layer = popupLayer();
    if (!layer) return;
    if (shown()) {
        stage::logLine("parental gate: already open, the second request is dropped");
        return;
    }
    ParentalGate* gate = create(std::move(onPassed), std::move(onClosed));
    if (!gate) return;
    gate->setAnchorPoint({0, 0});
    gate->setPosition(0, 0);
    // Must come before addChild(): the gate is a PopupLayer itself and would be hidden with the
    // rest.
    gate->hidePopupsBeneath(layer);
    layer->addChild(gate, kZOrder, kTag);
}

ParentalGate* ParentalGate::shown() {
    stage::Node* layer = popupLayer();
    return layer ? dynamic_cast<ParentalGate*>(layer->getChildByTag(kTag)) : nullptr;
}

ParentalGate* ParentalGate::create(Action onPassed, Action onClosed) {
    return stage::makeAutoreleased<ParentalGate>(std::move(onPassed), std::move(onClosed));
}

bool ParentalGate::init(Action onPassed, Action onClosed) {
    if (!PopupLayer::init()) return false;
    words_ = GateWords::forCurrentLanguage();
    onPassed_ = std::move(onPassed);
    onClosed_ = std::move(onClosed);
    makeBlockMenu();
    makePanel(std::string(GateKeypad::kFolder) + "panel.png", kFallbackPanel);
    makeButtonMenu(3);
    const stage::Size size = panel->getContentSize();
    addButton(std::string(GateKeypad::kFolder) + "close.png", kTagClose, {size.width - kCloseInset, size.height - kCloseInset});

    stage::Label* title = makeLabel(words_.title(), kTitleSize, kInk);
    title->setPosition(size.width / 2, size.height - kTitleBelowTop);
    panel->addChild(title, 2);
    request_ = makeLabel("", kRequestSize, kInk);
    request_->setTag(kTagRequest);
    request_->setPosition(size.width / 2, size.height - kRequestBelowTop);
    panel->addChild(request_, 2);
    digitWords_ = makeLabel("", kWordsSize, kWordsColour);
    digitWords_->setTag(kTagDigitWords);
    digitWords_->setPosition(size.width / 2, size.height - kWordsBelowTop);
    panel->addChild(digitWords_, 2);

    keypad_ = GateKeypad::create(size, [this](int digit) { onDigit(digit); });
    panel->addChild(keypad_, 4);
    // Both branches write to the labels and the keypad, so these are made first. The lockout is
    // read anew for each gate, which is how one opened too early starts with the countdown.
    if (GateLockout::shared().secondsShut(appSeconds()) > 0) showShut();
    else showQuestion(words_.request());
    listenForBack();
    return true;
}

void ParentalGate::showShut() {
    keypad_->setVisible(false);
    digitWords_->setString("");
    auto refresh = [this](float) {
        double left = GateLockout::shared().secondsShut(appSeconds());
        if (left > 0) {
            // Rounded up, so 0.2 s left reads as 1 and the countdown does not show 0 while the
            // gate is shut.
            request_->setString(words_.shut(int(std::ceil(left))));
            request_->setScale(1);
            fitWidth(request_, kTextWidth);
            return;
        }
        unschedule(kShutTimer);
        keypad_->setVisible(true);
        showQuestion(words_.request());
    };
    // Called once by hand, so the label is not blank until the timer first fires.
    refresh(0);
    schedule(refresh, 1, kShutTimer);
}

void ParentalGate::listenForBack() {
    stage::KeyboardListener* keys = stage::KeyboardListener::create();
    // The gate is on top, so it hears the back key first and keeps it from the screen beneath.
    keys->onKeyPressed = [](stage::KeyCode key, stage::Event* event) {
        if (key == stage::KeyCode::Back) event->stopPropagation();
    };
    keys->onKeyReleased = [this](stage::KeyCode key, stage::Event* event) {
        if (key != stage::KeyCode::Back) return;
        // Otherwise the same release could reach the menu beneath, which closes a popup or asks
        // about quitting.
        event->stopPropagation();
        finish(false);
    };
    stage::Stage::get().eventDispatcher().addListener(keys, this);
}

void ParentalGate::showQuestion(const std::string& request) {
    // Full size first: a shorter text than the last one need not shrink.
    for (auto [label, text] : {std::pair{request_, request}, {digitWords_, words_.digitsInWords(challenge_.digits())}}) {
        label->setString(text);
        label->setScale(1);
        fitWidth(label, kTextWidth);
    }
    keypad_->showAnswer(challenge_.answer(), challenge_.entered());
}

void ParentalGate::hidePopupsBeneath(stage::Node* layer) {
    for (stage::Node* child : layer->getChildren()) {
        // Popups hidden before the gate came are left out, so closing it does not bring them up.
        if (!dynamic_cast<PopupLayer*>(child) || !child->isVisible()) continue;
        child->setVisible(false);
        hiddenPopups_.emplace_back(child);
    }
}

void ParentalGate::showPopupsBeneath() {
    for (const stage::RefPtr<stage::Node>& popup : hiddenPopups_) popup->setVisible(true);
    hiddenPopups_.clear();
}

void ParentalGate::cleanup() {
    // Before the pass or close action runs, which may go on with the popup beneath.
    showPopupsBeneath();
    // finish() has already moved out the action it will run, so clearing both here does not lose
    // it.
    onPassed_ = nullptr;
    onClosed_ = nullptr;
    PopupLayer::cleanup();
}

void ParentalGate::onButton(int tag) {
    if (tag == kTagClose) finish(false);
}

void ParentalGate::onDigit(int digit) {
    if (finished_) return;
    playButtonSound();
    switch (challenge_.enter(digit)) {
        case GateChallenge::Outcome::Pending:
            keypad_->showAnswer(challenge_.answer(), challenge_.entered());
            break;
        case GateChallenge::Outcome::Passed:
            GateLockout::shared().notePassed();
            finish(true);
            break;
        case GateChallenge::Outcome::Wrong:
            AppSound::playEffect(kWrongSound);
            // True means this answer shut the gate. It then closes as if dismissed instead of
            // asking again; a gate opened before the time is up shows the countdown.
            if (GateLockout::shared().noteWrong(appSeconds())) {
                stage::logLine("parental gate: %d wrong answers in a row, shut for %.0f s", GateLockout::kWrongInARow,
                               GateLockout::kShutSeconds);
                finish(false);
                break;
            }
            keypad_->shakeSlots();
            showQuestion(words_.wrong());
            break;
        case GateChallenge::Outcome::Refused:
            // The result is not needed: the gate closes here either way.
            GateLockout::shared().noteWrong(appSeconds());
            AppSound::playEffect(kWrongSound);
            finish(false);
            break;
    }
}

void ParentalGate::finish(bool passed) {
    if (finished_) return;
    finished_ = true;
    // Taken into a local, because closing leads to cleanup(), which empties both members. The
    // action runs last and uses nothing of the gate, so it may open a new gate or bring the update
    // notice back.
    Action then = passed ? std::move(onPassed_) : std::move(onClosed_);
    closePopup();
    if (then) then();
}
