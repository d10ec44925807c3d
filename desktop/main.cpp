// playroom: the app as a desktop program. A window when there is a display (real time, mouse is
// touch), else headless on the virtual clock: a --script, or the tour with its screenshots and
// summary. The embedded start-up server answers the app unless --server or --offline say otherwise.
#include <iostream>
#include <memory>
#include <regex>

#include "Classes/shell/AppDelegate.h"
#include "Classes/frame/GameFactory.h"
#include "Classes/frame/GameScene.h"
#include "Classes/menu/MainScene.h"
#include "Classes/server/ServerConfig.h"
#include "Classes/story/StoryOpener.h"
#include "Classes/story/StoryScene.h"
#include "Classes/shell/PlaySettings.h"
#include "Classes/gate/GateSwitch.h"
#include "desktop/art_judge.h"
#include "desktop/program.h"
#include "desktop/script_runner.h"
#include "desktop/services.h"
#include "engine/runtime/stage.h"
#include "host/desktop_host.h"
#include "tests/children/scripted_children.h"

namespace {

// Virtual seconds a scripted child may take to play one game to its ending in a script.
constexpr float kPlayGameSeconds = 900;

// The app, started at the scene --scene names once its logo scene has set up the shared state.
class PlayroomApp : public AppDelegate, public desktop::SceneRemaker {
public:
    PlayroomApp(host::Host* host, std::string scene, bool autoPlay)
        : AppDelegate(host), scene_(std::move(scene)), autoPlay_(autoPlay) {}

    bool launch() override {
        if (!AppDelegate::launch()) return false;
        if (autoPlay_) PlaySettings::setAutoPlayForThisRun(true);
        desktop::ScriptRunner::setEndGameHook([] {
            GameScene* game = GameScene::shown();
            if (!game || game->isEnding()) return false;
            game->endRunForTesting();
            return true;
        });
        desktop::ScriptRunner::setPlayGameHook([](stage::TestDriver& driver) {
            GameScene* game = GameScene::shown();
            return game && !game->isEnding() && children::ScriptedChildren::playToEnding(driver, game, kPlayGameSeconds);
        });
        if (scene_.empty()) return true;
        int game = gameIndexOf(scene_);
        int story = 0, page = 0;
        stage::Scene* start = storyPageOf(scene_, story, page) ? StoryOpener::createScene(story, page)
                              : game >= 0                     ? GameFactory::createScene(game)
                                                              : MainScene::createScene();
        if (!start) return false;
        stage::Stage::get().replaceScene(start);
        return true;
    }

    // The art folder changed: the menu, a game (at its opening) or a story page is made again from
    // the files as they are now. Other screens (the logo, first-start questions) show it when next opened.
    bool remakeRunningScene() override {
        stage::Scene* running = stage::Stage::get().getRunningScene();
        if (!running || running->getChildren().empty()) return false;
        stage::Node* layer = running->getChildren().front();
        stage::Scene* again = nullptr;
        if (auto* game = dynamic_cast<GameScene*>(layer)) {
            again = GameFactory::createScene(game->gameIndex());
        } else if (auto* page = dynamic_cast<StoryScene*>(layer)) {
            StoryPageInfo info = page->info();
            page->destroy();
            again = StoryOpener::createScene(info.story, info.number);
        } else if (dynamic_cast<MainScene*>(layer)) {
            again = MainScene::createScene();
        }
        if (!again) return false;
        stage::Stage::get().replaceScene(again);
        return true;
    }

    // The game a --scene choice names, or -1 for the menu.
    static int gameIndexOf(const std::string& choice) {
        std::smatch match;
        static const std::regex game(R"(game:(\d+))");
        return std::regex_match(choice, match, game) ? std::stoi(match[1]) : -1;
    }

    // True when `choice` is "story:S:P" with numbers that fit an int.
    static bool storyPageOf(const std::string& choice, int& story, int& page) {
        std::smatch match;
        static const std::regex pattern(R"(story:(\d{1,9}):(\d{1,9}))");
        if (!std::regex_match(choice, match, pattern)) return false;
        story = std::stoi(match[1]);
        page = std::stoi(match[2]);
        return true;
    }

    // Why this build cannot start at `choice`; empty when it can.
    static std::string unavailable(const std::string& choice) {
        int story = 0, page = 0;
        if (choice.rfind("story:", 0) == 0 && !storyPageOf(choice, story, page)) return "no such story page";
        int game = gameIndexOf(choice);
        if (game >= 0 && !GameFactory::isBuilt(game)) return "game " + std::to_string(game) + " is not in this build";
        return {};
    }

private:
    std::string scene_;
    bool autoPlay_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    desktop::ProgramInfo info;
    info.description = "Playroom: ten mini-games for young children, as a desktop program.";
    info.windowTitle = AppDelegate::kWindowTitle;
    info.judgeArt = desktop::contentCheckJudge(desktop::contentCheckProgram());
    return desktop::runProgram(argc, argv, info, [](desktop::Services& services, const desktop::Options& options) {
        std::unique_ptr<PlayroomApp> none;
        if (std::string why = PlayroomApp::unavailable(options.scene); !why.empty()) {
            std::cerr << "playroom: --scene " << options.scene << ": " << why << "\n";
            return none;
        }
        if (!services.serverUrl().empty()) ServerConfig::setBaseUrl(services.serverUrl());
        GateSwitch::setOffForThisRun(options.noGate);
        return std::make_unique<PlayroomApp>(&services.host(), options.scene, options.autoPlay);
    });
}
