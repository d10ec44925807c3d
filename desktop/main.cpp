// playroom: the app as a desktop program. A window when there is a display (real time, mouse is
// touch), else headless on the virtual clock: a --script, or the tour with its screenshots and
// summary. The embedded start-up server answers the app unless --server or --offline say otherwise.
#include <iostream>
#include <memory>
#include <regex>

#include "Classes/AppDelegate.h"
#include "Classes/GameFactory.h"
#include "Classes/MainScene.h"
#include "Classes/ServerConfig.h"
#include "desktop/program.h"
#include "desktop/services.h"
#include "engine/runtime/stage.h"
#include "host/desktop_host.h"

namespace {

// The app, started at the scene --scene names once its logo scene has set up the shared state.
class PlayroomApp : public AppDelegate {
public:
    PlayroomApp(host::Host* host, std::string scene) : AppDelegate(host), scene_(std::move(scene)) {}

    bool launch() override {
        if (!AppDelegate::launch()) return false;
        if (scene_.empty()) return true;
        stage::Scene* start = sceneFor(scene_);
        if (!start) return false;
        stage::Stage::get().replaceScene(start);
        return true;
    }

private:
    static stage::Scene* sceneFor(const std::string& choice) {
        std::smatch match;
        if (choice == "menu") return MainScene::createScene();
        static const std::regex game(R"(game:(\d+))");
        if (std::regex_match(choice, match, game)) {
            int index = std::stoi(match[1]);
            if (stage::Scene* scene = GameFactory::createScene(index)) return scene;
            std::cerr << "playroom: game " << index << " is not in this build\n";
            return nullptr;
        }
        std::cerr << "playroom: the story player has no entry in this build (" << choice << ")\n";
        return nullptr;
    }

    std::string scene_;
};

}  // namespace

int main(int argc, char** argv) {
    desktop::ProgramInfo info;
    info.description = "Playroom: ten mini-games for young children, as a desktop program.";
    info.windowTitle = AppDelegate::kWindowTitle;
    return desktop::runProgram(argc, argv, info, [](desktop::Services& services, const desktop::Options& options) {
        if (!services.serverUrl().empty()) ServerConfig::setBaseUrl(services.serverUrl());
        return std::make_unique<PlayroomApp>(&services.host(), options.scene);
    });
}
