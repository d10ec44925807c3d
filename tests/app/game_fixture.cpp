/*
 * Puts one game on screen without going through the menu, then drives it by stepping the clock and
 * tapping. showGame is the common path: it swaps in the scene from GameFactory, and openGame and
 * openProbe launch the app before calling it. The run helpers work on whatever game() finds, so a
 * game must be showing first. Overlay files share one folder, remembered in overlayDir_, and the
 * probe's maker stays set in the factory until TearDown clears it.
 */
#include "tests/app/game_fixture.h"

#include <filesystem>
#include <fstream>

#include "Classes/frame/GameFactory.h"
#include "engine/assets/assets.h"
#include "engine/base/random.h"
#include "engine/runtime/stage.h"
#include "engine/scene/menu_item.h"
#include "engine/scene/scene.h"
#include "tests/children/scripted_child.h"

namespace app_testing {

void GameFixture::SetUp() {
    AppFixture::SetUp();
    stage::randomSeed(2021);
}

void GameFixture::TearDown() {
    // openProbe's maker is set on the factory, not on this fixture. Without the empty one here, a
    // later test would get the probe for every index.
    GameFactory::setMakerForTesting({});
    AppFixture::TearDown();
}

void GameFixture::openGame(int index) {
    launchPastLogo();
    showGame(index);
}

void GameFixture::showGame(int index) {
    stage::Scene* scene = GameFactory::createScene(index);
    ASSERT_NE(scene, nullptr) << "game " << index;
    stage::Stage::get().replaceScene(scene);
    stepFrames(1);
    ASSERT_NE(game(), nullptr) << "game " << index << " is not on screen";
}

void GameFixture::useFixedGameStrings() {
    overlayFile("strings_game_en.xml", std::string("<dict><key>ask_exit</key><string>") + ProbeTexts::kAskExit +
                                           "</string><key>no</key><string>" + ProbeTexts::kNo +
                                           "</string><key>yes</key><string>" + ProbeTexts::kYes + "</string></dict>");
}

void GameFixture::openProbe(int index) {
    // The maker and both text files are in place before showGame creates the scene, so the first
    // probe is built with them. Index 0 lays its captions in "game0_0_en/strings.json".
    GameFactory::setMakerForTesting([](int i) { return GameScene::createGameScene<GameProbe>(i); });
    launchPastLogo();
    useFixedGameStrings();
    overlayFile("game0_" + std::to_string(index) + "_en/strings.json",
                std::string(R"({"opText":")") + ProbeTexts::kOpening + R"(","edText":")" + ProbeTexts::kEnding +
                    R"(","opVal":[512,250,200,0,0],"edVal":[512,230,180,0,1]})");
    showGame(index);
}

void GameFixture::startRun() {
    ASSERT_TRUE(stepUntil([this] { return game()->startButton && game()->startButton->isEnabled(); }, 3));
    tap(screenCentre());
    ASSERT_TRUE(stepUntil([this] { return game()->isPlaying(); }, 3)) << "the run did not start";
    stepFrames(1);
}

void GameFixture::startRunPastCountdown() {
    startRun();
    stepSeconds(5);
}

void GameFixture::playBlindly(float seconds) {
    startRun();
    for (float t = 0; t < seconds; t += 0.25f) {
        // The taps wander over x 100 to 899 and y 120 to 499. At t = 0.25 the products truncate to
        // 24 and 15, giving (124, 135).
        tap({float(100 + int(t * 97) % 800), float(120 + int(t * 61) % 380)});
        stepSeconds(0.25f);
    }
    ASSERT_NE(game(), nullptr);
    EXPECT_TRUE(game()->isPlaying() || game()->isEnding()) << "the run stopped by itself";
}

void GameFixture::endRun() {
    game()->endRunForTesting();
    stepFrames(1);
}

std::vector<stage::Node*> GameFixture::findAllShowing(const std::string& picture) const {
    return driver().findAllShowing(picture);
}

stage::Node* GameFixture::findShowing(const std::string& picture) const { return driver().findVisibleShowing(picture); }

bool GameFixture::tapPicture(const std::string& picture) {
    stage::Node* node = findShowing(picture);
    return node && tapNode(node);
}

void GameFixture::overlayFile(const std::string& relativePath, const std::string& contents) {
    // An empty overlayDir_ means the folder is not registered yet, so the search path is added
    // once however many files are laid.
    if (overlayDir_.empty()) {
        overlayDir_ = writableDir() + "overlay/";
        stage::Stage::get().files().addSearchPath(overlayDir_, true);
    }
    std::filesystem::path path = overlayDir_ + relativePath;
    // An output stream creates no folders, so nested paths such as "game0_0_en/strings.json" need
    // theirs made first.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

void GameFixture::writeFaceWithOffset(int picture, int8_t offset) {
    std::string name = "face0_" + std::to_string(picture) + ".png";
    std::string source = stage::Stage::get().files().fullPathForFilename(name);
    ASSERT_FALSE(source.empty()) << name << " is not in the assets";
    std::ifstream in(source, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.push_back(static_cast<char>(offset));
    std::ofstream(writableDir() + name, std::ios::binary) << bytes;
}

stage::Node* GameFixture::findNamed(stage::Node* root, const std::string& name) { return children::findNamed(root, name); }

}  // namespace app_testing
