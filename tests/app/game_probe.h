// GameProbe: the smallest game on the frame, for testing the frame itself without any real game's
// rules or content. It counts the hooks the frame calls, refuses touches on the right third of the
// screen (as a game refuses touches outside its field) and while `stunned`, and plays the effect
// "sound/ui_base_4.mp3" for each touch it takes. Its captions and dialog texts are fixed
// (ProbeTexts), laid over whatever the content has.
#pragma once

#include <vector>

#include "Classes/frame/GameScene.h"
#include "engine/runtime/touch.h"

namespace app_testing {

struct ProbeTexts {
    static constexpr const char* kOpening = "Ready for the probe";
    static constexpr const char* kEnding = "The probe is done";
    static constexpr const char* kAskExit = "Leave the probe?";
    static constexpr const char* kNo = "Stay";
    static constexpr const char* kYes = "Leave";
    static constexpr const char* kTouchSound = "sound/ui_base_4.mp3";
    // Touches at or right of this x are outside the probe's field.
    static constexpr float kFieldRight = 700;
};

class GameProbe : public GameScene {
public:
    GameProbe() : GameScene(GameSetup{}) {}
    static GameProbe* create(int gameIndex) { return createGame<GameProbe>(gameIndex); }

    int fieldsBuilt = 0;
    int runsBegun = 0;
    std::vector<float> steps;
    std::vector<stage::Vec2> touchesTaken;
    bool stunned = false;

    // Ends the run as a game does when its goal is met.
    void finish(float delay) { finishRun(delay); }

protected:
    explicit GameProbe(GameSetup setup) : GameScene(std::move(setup)) {}

    bool buildPlayField() override {
        ++fieldsBuilt;
        return true;
    }
    void gameBegin() override { ++runsBegun; }
    void gameStep(float dt) override { steps.push_back(dt); }
    bool acceptsTouch(const stage::Touch& touch) const override {
        return !stunned && touch.getLocation().x < ProbeTexts::kFieldRight;
    }
    void onPlayTouchBegan(stage::Touch* touch) override {
        touchesTaken.push_back(touch->getLocation());
        playNarration(ProbeTexts::kTouchSound);
    }
};

// The probe with the car's cards (card style 0, the car's letter sheet), so the cards can be shown
// with real card pictures while no road wins cards of its own.
class CardProbe : public GameProbe {
public:
    CardProbe() : GameProbe(cardSetup()) {}

private:
    static GameSetup cardSetup() {
        GameSetup setup;
        setup.cardStyle = 0;
        setup.sheets = {"data_item"};
        return setup;
    }
};

}  // namespace app_testing
