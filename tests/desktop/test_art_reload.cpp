// Art reloaded while the app runs: a picture saved into the art folder replaces the one on screen as
// the running scene is made again, a sheet loaded at launch is loaded again, a broken save is held
// back (the version before stays, even after the scene is made again) with the checker's message in
// the corner, the watch notices a save by itself, and F5 in the window asks for a reload.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "desktop/art_mirror.h"
#include "desktop/art_reload.h"
#include "desktop/options.h"
#include "desktop/services.h"
#include "desktop/window_loop.h"
#include "engine/app.h"
#include "engine/assets/assets.h"
#include "engine/base/ref.h"
#include "engine/runtime/stage.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"
#include "tests/platform/temp_dir.h"
#include "tests/support/offscreen_video.h"
#include "desktop/art_judge.h"
#include "tools/content/canvas.h"
#include "tools/content/sheet_file.h"

namespace {

namespace fs = std::filesystem;

// A scene showing the picture "pic.png" and the frame "star.png" of a sheet loaded once at launch, as
// the app's shared sheets are.
class ArtProbeApp : public stage::Application, public desktop::SceneRemaker {
public:
    bool launch() override {
        stage::Assets::current()->sheets().addSheet("sheet.plist", "sheet.png");
        stage::Stage::get().runWithScene(makeScene());
        return true;
    }
    void enterBackground() override {}
    void enterForeground() override {}
    bool remakeRunningScene() override {
        ++remakes;
        stage::Stage::get().replaceScene(makeScene());
        return true;
    }
    stage::Scene* makeScene() {
        auto* scene = stage::Scene::create();
        picture = stage::Sprite::create("pic.png");
        if (picture) scene->addChild(picture);
        star = stage::Sprite::createWithFrameName("star.png");
        if (star) scene->addChild(star);
        return scene;
    }
    stage::Sprite* picture = nullptr;
    stage::Sprite* star = nullptr;
    int remakes = 0;
};

const char* kManifest = R"({"covers": "a probe", "files": [
  {"path": "pic.png", "kind": "picture", "size": [30, 12]},
  {"path": "sheet.plist", "kind": "sheet", "frames": [{"name": "star.png", "size": [20, 20]}]}]})";

class ArtReload : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir.file("assets"));
        fs::create_directories(dir.file("art"));
        picture("assets/pic.png", 30, 12, {0, 0, 255, 255});
        sheet("assets/sheet", 20);
        picture("art/pic.png", 30, 12, {255, 0, 0, 255});
        fs::create_directories(dir.file("manifests"));
        std::ofstream(dir.file("manifests/probe.json")) << kManifest;
        std::string error;
        mirror = desktop::ArtMirror::make(dir.file("art"), error);
        ASSERT_TRUE(mirror) << error;
        options.display = desktop::Options::Display::Headless;
        options.assets = dir.file("assets");
        options.art = mirror->folder();
        options.writable = dir.file("writable");
        options.offline = true;
        ASSERT_TRUE(services.start(options, false, "art test", error)) << error;
        services.setApplication(&app);
        ASSERT_TRUE(app.launch());
        frame();
    }
    void TearDown() override {
        reloader.reset();
        services.stop();
        services.setApplication(nullptr);
    }
    void startReloader(bool watch) {
        desktop::ArtReloader::Parts parts;
        parts.assets = options.assets;
        parts.art = dir.file("art");
        parts.mirror = mirror.get();
        // The real checker, over this test's manifest.
        parts.judge = desktop::contentCheckJudge(CONTENT_CHECK_BINARY, {"--manifests", dir.file("manifests"), "--scenarios", ""});
        parts.remaker = &app;
        parts.stores = &services.graphics().assets();
        parts.audio = &services.audio();
        parts.watch = watch;
        reloader = std::make_unique<desktop::ArtReloader>(std::move(parts));
    }
    void frame() {
        stage::Stage::get().stepFrame(stage::Stage::get().getAnimationInterval());
        if (reloader) reloader->afterFrame();
    }
    void picture(const std::string& rel, int w, int h, content::Rgba colour) {
        ASSERT_TRUE(content::Canvas(w, h, colour).savePng(dir.file(rel)));
    }
    // A one-frame sheet whose frame "star.png" is size x size, `x` pixels from the page's left edge.
    void sheet(const std::string& stem, int size, int x = 0) {
        picture(stem + ".png", size + x, size, {255, 255, 0, 255});
        content::SheetFile file;
        file.textureW = size + x;
        file.textureH = size;
        file.textureFile = fs::path(stem).filename().string() + ".png";
        content::SheetFrame f;
        f.name = "star.png";
        f.x = x;
        f.w = f.h = f.sourceW = f.sourceH = size;
        file.frames.push_back(f);
        std::ofstream(dir.file(stem + ".plist")) << content::writeSheetPlist(file);
    }
    float pictureWidth() const { return app.picture ? app.picture->getContentSize().width : 0; }
    // The colour of the picture's texture, read back from the file its texture came from.
    std::string shownPicture() const {
        return stage::Assets::current()->files().fullPathForFilename("pic.png");
    }

    testing_support::TempDir dir;
    std::unique_ptr<desktop::ArtMirror> mirror;
    desktop::Options options;
    desktop::Services services;
    ArtProbeApp app;
    std::unique_ptr<desktop::ArtReloader> reloader;
};

TEST_F(ArtReload, ASavedPictureAndSheetShowOnTheSameScreenMadeAgain) {
    startReloader(false);
    ASSERT_NE(app.star, nullptr);
    EXPECT_EQ(app.star->getContentSize().width, 20);
    stage::Texture* before = app.picture->getTexture();

    picture("art/pic.png", 30, 12, {0, 255, 0, 255});
    sheet("art/sheet", 20, 20);  // packed anew: the frame moved on a wider page
    reloader->reloadNow();
    frame();
    EXPECT_EQ(app.remakes, 1);
    ASSERT_NE(app.picture, nullptr);
    EXPECT_NE(app.picture->getTexture(), before) << "the picture was read again";
    ASSERT_NE(app.star, nullptr) << "the sheet loaded at launch is loaded again";
    EXPECT_EQ(app.star->getTexture()->width(), 40);
    EXPECT_NE(reloader->notice().find("reloaded 3 files"), std::string::npos) << reloader->notice();
    content::Canvas shown;
    std::string error;
    ASSERT_TRUE(content::Canvas::load(mirror->folder() + "/pic.png", shown, error)) << error;
    EXPECT_EQ(shown.at(0, 0).g, 255);
}

TEST_F(ArtReload, ABrokenSaveIsHeldBackWithTheCheckersMessageAndTheVersionBeforeStays) {
    startReloader(false);
    stage::Texture* before = app.picture->getTexture();
    // Rewritten in place, as a copy over the file does.
    std::ofstream(dir.file("art/pic.png"), std::ios::trunc) << "half a picture";
    picture("art/pic_typo.png", 30, 12, {0, 255, 0, 255});
    reloader->reloadNow();
    frame();
    EXPECT_EQ(app.remakes, 1) << "the misspelt file is taken (nothing reads it) and F5 makes the scene again";
    EXPECT_EQ(app.picture ? app.picture->getTexture() : nullptr, before) << "the version before is shown";
    EXPECT_NE(reloader->notice().find("pic.png: wrong format: not a PNG"), std::string::npos) << reloader->notice();
    EXPECT_EQ(reloader->heldBack(), std::set<std::string>{"pic.png"});

    // Saved good (but of another size): held back again, now for its size.
    picture("art/pic.png", 40, 12, {0, 255, 0, 255});
    reloader->reloadNow();
    EXPECT_NE(reloader->notice().find("wrong size: 40x12, the scene is laid out for 30x12"), std::string::npos)
        << reloader->notice();
    // Saved right: taken, and the corner clears to the news.
    picture("art/pic.png", 30, 12, {0, 255, 0, 255});
    reloader->reloadNow();
    frame();
    EXPECT_TRUE(reloader->heldBack().empty());
    EXPECT_NE(app.picture->getTexture(), before);
    EXPECT_NE(reloader->notice().find("reloaded pic.png"), std::string::npos) << reloader->notice();
}

TEST_F(ArtReload, TheWatchNoticesASaveAndARemovalByItself) {
    startReloader(true);
    stage::Texture* before = app.picture->getTexture();
    picture("art/pic.png", 30, 12, {0, 255, 0, 255});
    auto saved = std::chrono::steady_clock::now();
    while (app.remakes == 0 && std::chrono::steady_clock::now() - saved < std::chrono::seconds(3)) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(app.remakes, 1);
    frame();
    EXPECT_NE(app.picture->getTexture(), before);

    // Removing the art file brings the placeholder back.
    fs::remove(dir.file("art/pic.png"));
    saved = std::chrono::steady_clock::now();
    while (app.remakes == 1 && std::chrono::steady_clock::now() - saved < std::chrono::seconds(3)) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    EXPECT_EQ(app.remakes, 2);
    EXPECT_EQ(shownPicture(), dir.file("assets/pic.png"));
}

TEST(ArtReloadKey, F5InTheWindowAsksForAReload) {
    testing_support::OffscreenVideo offscreen;
    testing_support::TempDir dir;
    desktop::Options options;
    options.display = desktop::Options::Display::Window;
    options.assets = dir.path();
    options.writable = dir.file("writable");
    options.offline = true;
    desktop::Services services;
    std::string error;
    ASSERT_TRUE(services.start(options, true, "art key test", error)) << error;
    stage::WindowBackend* window = services.graphics().window();
    ASSERT_TRUE(window);
    desktop::WindowLoop loop(*window, services);
    int asked = 0;
    loop.setReloadKey([&asked] { ++asked; });
    for (SDL_Keycode key : {SDLK_F4, SDLK_F5}) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.windowID = window->windowId();
        event.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    loop.pumpOnce();
    EXPECT_EQ(asked, 1);
    services.stop();
}

}  // namespace
