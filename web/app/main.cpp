// playroom in a browser: the app on the page's canvas, with the browser host. The page script has put
// the first content into /content and the lasting storage at /data before this runs. The page's
// address may ask for frames stepped by a driver (?stepped=1, tests) and a random seed (?seed=N).
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "Classes/frame/GameFactory.h"
#include "Classes/menu/MainScene.h"
#include "Classes/server/ServerConfig.h"
#include "Classes/shell/AppDelegate.h"
#include "Classes/frame/GameKit.h"
#include "Classes/shell/AppLanguage.h"
#include "Classes/shell/Selection.h"
#include "Classes/story/StoryOpener.h"
#include "Classes/story/StoryPageInfo.h"
#include "engine/sdl/graphics.h"
#include "host/browser/browser_host.h"
#include "web/app/browser_loop.h"
#include "web/app/browser_services.h"
#include "web/app/opening_scene.h"
#include "web/app/page.h"
#include "web/app/probe.h"

namespace {

std::string withoutSlash(std::string folder) {
    if (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

// The app, whose games and stories open once the page has fetched their folders.
class WebApp : public AppDelegate {
public:
    using AppDelegate::AppDelegate;

    bool launch() override {
        if (!AppDelegate::launch()) return false;
        GameFactory::setMakerForTesting([](int index) {
            std::string folder = GameKit::gameFolder(Selection::current().gameSubject, index, AppLanguage::kContentSuffix);
            return web::openWhenLoaded(withoutSlash(folder), [index] { return GameFactory::createBuiltScene(index); },
                                       &MainScene::createScene);
        });
        StoryOpener::setWayIn([](int story, int page) {
            return web::openWhenLoaded(withoutSlash(StoryPageInfo::directoryOf(story)),
                                       [story, page] { return StoryOpener::openStory(story, page); }, &MainScene::createScene);
        });
        return true;
    }
};

struct Run {
    web::BrowserServices services;
    std::unique_ptr<WebApp> app;
    std::unique_ptr<web::BrowserLoop> loop;
};

Run* g_run = nullptr;

void animationFrame() {
    g_run->loop->animationFrame();
    if (g_run->services.exitRequest()) emscripten_cancel_main_loop();
}

std::optional<uint64_t> seedOf(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 19) return std::nullopt;
    return std::strtoull(text.c_str(), nullptr, 10);
}

}  // namespace

int main() {
    web::BrowserOptions options;
    options.stepped = web::page::queryParameter("stepped") == "1";
    options.seed = seedOf(web::page::queryParameter("seed"));
    options.serverUrl = web::page::origin();
    g_run = new Run();
    std::string error;
    if (!g_run->services.start(options, error)) {
        std::cerr << "playroom: " << error << "\n";
        return 1;
    }
    ServerConfig::setBaseUrl(options.serverUrl);
    g_run->app = std::make_unique<WebApp>(&g_run->services.host());
    g_run->services.setApplication(g_run->app.get());
    g_run->loop = std::make_unique<web::BrowserLoop>(*g_run->services.graphics().window(), g_run->services, options.stepped);
    web::page::watch(g_run->loop.get());
    web::setProbedLoop(g_run->loop.get());
    if (!g_run->app->launch()) {
        std::cerr << "playroom: the application did not start\n";
        return 1;
    }
    // The page's animation frames drive the loop; main returns to the browser.
    emscripten_set_main_loop(animationFrame, 0, false);
    return 0;
}
