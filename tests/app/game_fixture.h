// What the game tests share on top of the app fixture: open game N straight from the menu (as the
// menu's fade would, without its timing), press start and wait out the countdown, end a run through
// the frame's test hook, find sprites by the picture or sheet frame they show and tap them, lay
// files over one game's content, and find the frame's screens by name. Sounds heard, taps, back and
// the virtual clock come from AppFixture. A game's own test adds an accessor for its class, as car().
#pragma once

#include <string>
#include <vector>

#include "Classes/games/car/GameCar.h"
#include "Classes/frame/GameScene.h"
#include "tests/app/app_fixture.h"
#include "tests/app/game_probe.h"

namespace app_testing {

class GameFixture : public AppFixture {
protected:
    // Seeds the random source the same way for every case, so each one repeats whatever ran before.
    void SetUp() override;
    void TearDown() override;

    // Launches past the logo, then replaces the menu by game `index` at once; one frame is stepped.
    void openGame(int index);
    // Replaces whatever runs by game `index` at once (the app must be launched).
    void showGame(int index);
    // Every game index opens the probe game (game_probe.h) with its fixed texts; then openGame.
    void openProbe(int index = 0);
    // Lays fixed exit-question texts (ProbeTexts) over the game string table.
    void useFixedGameStrings();
    // Waits for the start button, taps it and steps until the run began (the opening is gone).
    void startRun();
    // startRun, then steps past the countdown (5 s).
    void startRunPastCountdown();
    // Brings a game on to its ending as its own end of run would (the frame's test hook).
    void endRun();
    // Starts the run of the game on screen and taps all over its play field for `seconds`, as a
    // child who does not know the game would; the run must still be going (or have ended by itself).
    void playBlindly(float seconds);

    GameScene* game() const { return layer<GameScene>(); }
    GameCar* car() const { return layer<GameCar>(); }
    GameProbe* probe() const { return layer<GameProbe>(); }

    // Writes `contents` to `relativePath` in a folder searched before the generated assets (created
    // on first use), so a test can replace one file of a game's content.
    void overlayFile(const std::string& relativePath, const std::string& contents);
    // Writes a face picture into the writable directory: the generated one with `offset` appended as
    // its trailing byte.
    void writeFaceWithOffset(int picture, int8_t offset);

    // ---- what a child sees, by picture
    // Sprites showing the picture file or sheet frame `picture` (visible or not), and the first one
    // visible on screen (null if none).
    std::vector<stage::Node*> findAllShowing(const std::string& picture) const;
    stage::Node* findShowing(const std::string& picture) const;
    // Taps the centre of the first visible sprite showing `picture`; false when none is shown.
    bool tapPicture(const std::string& picture);

    // First node called `name` below `root` (depth first), or null.
    static stage::Node* findNamed(stage::Node* root, const std::string& name);
    stage::Node* findNamed(const std::string& name) const { return findNamed(scene(), name); }
    // Centre of the screen, where the start button sits.
    static stage::Vec2 screenCentre() { return {512, 307}; }
    // The pause button.
    static stage::Vec2 pauseButton() { return {1024 - 40, 614 - 40}; }

private:
    std::string overlayDir_;
};

}  // namespace app_testing
