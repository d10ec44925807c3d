// The keypad of the grown-ups' gate: ten digit keys in two rows (1-5, 6-9 and 0) and above them the
// slots that show the answer as it is tapped. It reports each key; the gate decides what follows.
#pragma once

#include <array>
#include <functional>

#include "Classes/gate/GateChallenge.h"
#include "engine/scene/node.h"

namespace stage {
class Label;
class Menu;
}

class GateKeypad : public stage::Node {
public:
    using DigitPressed = std::function<void(int digit)>;

    // Tag of the key for digit d: kTagKeyBase + d.
    static constexpr int kTagKeyBase = 200;
    static constexpr const char* kFolder = "common/img/popup/gate/";

    // A keypad laid out for a panel of `area`, its keys and slots in the lower part; autoreleased.
    static GateKeypad* create(stage::Size area, DigitPressed onDigit);
    using Node::init;
    bool init(stage::Size area, DigitPressed onDigit);

    // Shows the first `count` digits of `answer` in the slots, the others empty.
    void showAnswer(const GateChallenge::Digits& answer, int count);
    // The slots shake once: the answer was not the one asked for.
    void shakeSlots();

private:
    void addKey(stage::Menu* menu, int digit, stage::Vec2 centre);

    DigitPressed onDigit_;
    stage::Node* slotRow_ = nullptr;
    std::array<stage::Label*, GateChallenge::kDigits> slotLabels_{};
};
