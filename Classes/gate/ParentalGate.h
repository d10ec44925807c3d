// The grown-ups' gate that stands before everything that leaves the app (store and event pages, the
// video channel, policy pages, the forced update): three digits written as words ("seven, two,
// five") to be tapped on a keypad, new each time. A parent passes it at once; a small child, who
// cannot read the words, does not by chance. Passing it runs what the button was to do; closing it
// (its close button, the back key, or the third wrong answer in a row) runs nothing of it and
// leaves the child where they were; after three wrong answers in a row it stays shut for a while
// (GateLockout), showing how long instead of its keys. A popup the gate opens over (settings, a
// promotion) steps aside while it is open, so one close button shows, and comes back as it closes.
// The "parentalGate" setting (on by default) and `playroom --no-gate` turn it off.
#pragma once

#include <functional>
#include <vector>

#include "Classes/gate/GateChallenge.h"
#include "Classes/gate/GateWords.h"
#include "Classes/popups/PopupLayer.h"

namespace stage {
class Label;
class Node;
}
class GateKeypad;

class ParentalGate : public PopupLayer {
public:
    using Action = std::function<void()>;

    static constexpr int kTag = 120;
    // Above every popup and the waiting indicator.
    static constexpr int kZOrder = 1000;
    static constexpr int kTagClose = 100;
    // Tags of the labels with the words to tap and the request above them.
    static constexpr int kTagDigitWords = 110;
    static constexpr int kTagRequest = 111;
    static constexpr const char* kWrongSound = "sound/ui_base_1.mp3";

    // Runs `onPassed` once a grown-up has passed a gate shown on top of the running scene's layer, or at
    // once while the gate is off. Closing the gate runs `onClosed` (when given) instead. Both run only
    // while `owner` (the screen or popup whose button asked) is still on screen; it is kept alive
    // until then. While a gate is open a second request is dropped.
    static void guard(stage::Node* owner, Action onPassed, Action onClosed = {});
    // The gate open on the running scene's layer, or null.
    static ParentalGate* shown();
    // The app's layer of the running scene, where popups go so the back key can find them.
    static stage::Node* popupLayer();

    // An autoreleased gate; guard() is the way in.
    static ParentalGate* create(Action onPassed, Action onClosed);
    using PopupLayer::init;
    bool init(Action onPassed, Action onClosed);

    const GateChallenge& challenge() const { return challenge_; }

    // Drops both actions: they keep the screen that asked alive, which holds the gate.
    void cleanup() override;

protected:
    void onButton(int tag) override;

private:
    void listenForBack();
    void showQuestion(const std::string& request);
    // While wrong answers keep the gate shut: the seconds left and no keys; the question once it opens.
    void showShut();
    void onDigit(int digit);
    // Removes the gate, then runs `then` (passing) or the close action (dismissing).
    void finish(bool passed);
    // Hides the popups shown on `layer`, to show them again when the gate goes.
    void hidePopupsBeneath(stage::Node* layer);
    void showPopupsBeneath();

    GateChallenge challenge_;
    GateWords words_;
    GateKeypad* keypad_ = nullptr;
    stage::Label* request_ = nullptr;
    stage::Label* digitWords_ = nullptr;
    Action onPassed_;
    Action onClosed_;
    bool finished_ = false;
    std::vector<stage::RefPtr<stage::Node>> hiddenPopups_;
};
