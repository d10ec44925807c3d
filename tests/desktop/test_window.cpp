// The window run as a player meets it, through SDL's offscreen video driver: events posted to a real
// window become touches where the design area shows them at any window size and in full screen; the
// click that brings the window back from a link or another program is not a touch; a link the desktop
// cannot open does not leave the app paused; recorded play takes one script step a frame; no sound
// device means silent play on the virtual backend; the frame meter shows in a corner.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "desktop/frame_meter.h"
#include "desktop/options.h"
#include "desktop/paced_audio.h"
#include "desktop/play_recorder.h"
#include "desktop/script.h"
#include "desktop/services.h"
#include "desktop/window_loop.h"
#include "engine/app.h"
#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/mixer/virtual_audio.h"
#include "engine/render/render_backend.h"
#include "engine/runtime/stage.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/scene.h"
#include "engine/sdl/graphics.h"
#include "engine/sdl/window_backend.h"
#include "host/desktop_host.h"
#include "tests/desktop/probe_layer.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/tone.h"
#include "tests/support/offscreen_video.h"

namespace {

using testing_support::ProbeLayer;

// The probe screen with its bottom-left quarter red, so pictures show where the design area lies.
class ProbeApp : public stage::Application {
public:
    bool launch() override {
        auto* scene = stage::Scene::create();
        auto* red = stage::ColorLayer::create({255, 0, 0, 255}, 512, 307);
        scene->addChild(red);
        layer = stage::makeAutoreleased<ProbeLayer>();
        scene->addChild(layer);
        stage::Stage::get().runWithScene(scene);
        return true;
    }
    void enterBackground() override { stage::Stage::get().pause(); }
    void enterForeground() override { stage::Stage::get().resume(); }

    ProbeLayer* layer = nullptr;
};

class WindowRun : public ::testing::Test {
protected:
    void start(const std::string& opener = "true", int width = 2048, int height = 1228) {
        options.display = desktop::Options::Display::Window;
        options.assets = dir.path();
        options.writable = dir.file("writable");
        options.offline = true;
        options.linkOpener = opener;
        options.width = width;
        options.height = height;
        std::string error;
        ASSERT_TRUE(services.start(options, true, "window test", error)) << error;
        services.setApplication(&app);
        ASSERT_TRUE(app.launch());
        window = services.graphics().window();
        ASSERT_TRUE(window);
        loop = std::make_unique<desktop::WindowLoop>(*window, services);
        frame();
    }
    void TearDown() override {
        loop.reset();
        services.stop();
        services.setApplication(nullptr);
    }

    // One frame of the window loop: its events, the host, the stage.
    void frame() {
        loop->pumpOnce();
        services.host().update();
        stage::Stage::get().stepFrame(stage::Stage::get().getAnimationInterval());
        if (afterFrame) afterFrame();
    }
    void post(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void postWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window->windowId();
        event.window.event = what;
        post(event);
    }
    void postButton(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = window->windowId();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        post(event);
    }
    void postMotion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window->windowId();
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
        post(event);
    }
    void postKey(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYUP;
        event.key.windowID = window->windowId();
        event.key.keysym.sym = key;
        post(event);
    }
    // A click at window pixel (x, y), top-left origin; a frame runs after it.
    void click(int x, int y) {
        postButton(SDL_MOUSEBUTTONDOWN, x, y);
        postButton(SDL_MOUSEBUTTONUP, x, y);
        frame();
    }
    SDL_Window* sdlWindow() const { return SDL_GetWindowFromID(window->windowId()); }
    static bool isRed(stage::Color4B c) { return c.r > 200 && c.g < 50 && c.b < 50; }

    // The window shows the whole design area stretched to its size (exact fit), and a click at the
    // pixel where design point (x, y) shows touches (x, y).
    void expectExactFit(const char* when) {
        SCOPED_TRACE(when);
        stage::Size frameSize = stage::Stage::get().getFrameSize();
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(sdlWindow(), &w, &h);
        EXPECT_EQ(frameSize.width, float(w));
        EXPECT_EQ(frameSize.height, float(h));
        stage::PixelBuffer pixels = stage::Stage::get().capture();
        ASSERT_EQ(pixels.width, w);
        ASSERT_EQ(pixels.height, h);
        auto pixelOf = [&](float x, float y) { return pixels.at(int(x / 1024 * w), int((614 - y) / 614 * h)); };
        EXPECT_TRUE(isRed(pixelOf(500, 300))) << "just inside the red quarter's top-right corner";
        EXPECT_TRUE(isRed(pixelOf(10, 10)));
        EXPECT_FALSE(isRed(pixelOf(530, 300)));
        EXPECT_FALSE(isRed(pixelOf(500, 320)));
        EXPECT_FALSE(isRed(pixelOf(1010, 600)));

        size_t before = app.layer->touches.size();
        int points = 0, pointsHigh = 0;
        SDL_GetWindowSize(sdlWindow(), &points, &pointsHigh);
        click(int(400.0f / 1024 * points), int((614 - 300.0f) / 614 * pointsHigh));
        ASSERT_EQ(app.layer->touches.size(), before + 1);
        EXPECT_NEAR(app.layer->touches.back().x, 400, 1024.0f / points + 0.5f);
        EXPECT_NEAR(app.layer->touches.back().y, 300, 614.0f / pointsHigh + 0.5f);
    }

    testing_support::OffscreenVideo offscreen;
    testing_support::TempDir dir;
    desktop::Options options;
    desktop::Services services;
    ProbeApp app;
    stage::WindowBackend* window = nullptr;
    std::unique_ptr<desktop::WindowLoop> loop;
    std::function<void()> afterFrame;  // what the program runs after each frame
};

TEST_F(WindowRun, ResizedAndFullScreenTheDesignAreaKeepsItsExactFitAndTheMouseHitsWhatItShows) {
    start();
    expectExactFit("as opened, 2048 x 1228");
    SDL_SetWindowSize(sdlWindow(), 1000, 300);
    frame();
    expectExactFit("resized to a wide strip");

    postKey(SDLK_F11);
    frame();
    EXPECT_TRUE(window->isFullscreen());
    frame();
    expectExactFit("full screen after F11");
    postKey(SDLK_F11);
    frame();
    frame();
    EXPECT_FALSE(window->isFullscreen());
    expectExactFit("back from full screen");
}

// With no window manager to ask (a bare X server), F11 makes the window a borderless one over the
// whole display, and F11 again gives back the window it was, at its size. (The offscreen driver
// draws no borders, so only the size and the picture are seen here.)
TEST_F(WindowRun, WithoutAWindowManagerFullScreenIsABorderlessWindowOverTheDisplayAndComesBack) {
    start("true", 1000, 600);
    window->setFullscreenMode(stage::WindowBackend::FullscreenMode::BorderlessWindow);
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    int width = 0, height = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        postKey(SDLK_F11);
        frame();
        frame();
        EXPECT_TRUE(window->isFullscreen());
        SDL_GetWindowSize(sdlWindow(), &width, &height);
        EXPECT_EQ(width, display.w);
        EXPECT_EQ(height, display.h);
        expectExactFit("borderless over the display");
        postKey(SDLK_F11);
        frame();
        frame();
        EXPECT_FALSE(window->isFullscreen());
        SDL_GetWindowSize(sdlWindow(), &width, &height);
        EXPECT_EQ(width, 1000);
        EXPECT_EQ(height, 600);
        expectExactFit("back to the window");
    }
}

TEST_F(WindowRun, FullscreenOptionOpensAtTheScreensSize) {
    options.fullscreen = true;
    start();
    EXPECT_TRUE(window->isFullscreen());
    frame();
    expectExactFit("opened full screen");
}

TEST_F(WindowRun, TheClickThatBringsTheWindowBackIsNotATouch) {
    start();
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    EXPECT_TRUE(services.isInBackground());
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    click(800, 600);
    EXPECT_FALSE(services.isInBackground());
    EXPECT_TRUE(app.layer->touches.empty()) << "the focusing click pressed what lay under it";
    click(800, 600);
    EXPECT_EQ(app.layer->touches.size(), 1u) << "the next click is a touch again";
    EXPECT_EQ(app.layer->phases, "be");
}

TEST_F(WindowRun, ComingBackFromALinkTheClickIsNotATouch) {
    start("true");  // an opener that succeeds: a browser took the link
    services.host().callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("https://example.com/terms")});
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_TRUE(services.host().isAwayForLink());
    EXPECT_TRUE(stage::Stage::get().isPaused());
    click(800, 600);
    EXPECT_FALSE(services.host().isAwayForLink());
    EXPECT_FALSE(stage::Stage::get().isPaused());
    EXPECT_TRUE(app.layer->touches.empty());
}

TEST_F(WindowRun, ALinkTheDesktopCannotOpenDoesNotLeaveTheAppPaused) {
    start("false");  // an opener that fails: no browser
    services.host().callVoid("showWebViewJNI", "(Ljava/lang/String;)V", {std::string("https://example.com/terms")});
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (services.host().isAwayForLink() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame();
    }
    EXPECT_FALSE(services.host().isAwayForLink());
    EXPECT_FALSE(stage::Stage::get().isPaused()) << "back without a click";
    click(800, 600);
    EXPECT_EQ(app.layer->touches.size(), 1u) << "and the next click is an ordinary touch";
}

TEST_F(WindowRun, RecordedWindowPlayTakesOneStepAFrameAndTheTripsThePlayerMade) {
    start();
    desktop::PlayRecorder recorder(5, dir.file("shots"), "");
    services.setTripObserver([&](bool background) { recorder.noteTrip(background); });
    afterFrame = [&] { recorder.afterFrame(); };
    click(800, 600);  // design (400, 314)
    // A drag whose button, motions and release all arrive before one frame.
    postButton(SDL_MOUSEBUTTONDOWN, 200, 200);
    for (int x : {300, 400, 500}) postMotion(x, 200);
    postButton(SDL_MOUSEBUTTONUP, 500, 200);
    for (int i = 0; i < 4; ++i) frame();
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frame();
    postWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frame();
    services.setTripObserver({});
    afterFrame = {};
    std::string error;
    ASSERT_TRUE(recorder.finish(dir.file("window.script"), false, error)) << error;
    const std::string& text = recorder.text();
    EXPECT_EQ(app.layer->phases, "bebme") << "the motions of one frame reach the app as one move";
    for (const char* line : {"\ntap 400 314\n", "\npress 100 514\n", "\nmove 250 514\n", "\nrelease 250 514\n",
                             "\nbackground\n", "\nforeground\n", "\nshot 01-ColorLayer\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from\n" << text;
    }
    EXPECT_EQ(text.find("\nmove", text.find("\nmove") + 1), std::string::npos) << "one move step\n" << text;
    std::string parseError;
    EXPECT_TRUE(desktop::loadScript(dir.file("window.script"), parseError)) << parseError;
}

TEST_F(WindowRun, WithoutASoundDeviceTheAppSaysSoOnceAndPlaysSilently) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-sound-device", 1);
    std::vector<std::string> lines;
    stage::setLogObserver([&](const std::string& line) { lines.push_back(line); });
    start();
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<stage::VirtualAudio*>(&services.audio()), nullptr);
    for (int i = 0; i < 3; ++i) services.audio().playEffect("click.wav");
    frame();
    stage::setLogObserver({});
    long said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no sound device") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    EXPECT_EQ(services.audio().heardLog().size(), 3u) << "what the app plays is still kept";
}

// Recorded play hears its sounds through the device, but they end on the virtual clock, frame for
// frame as in the headless replay, however fast or slow the frames really run.
TEST_F(WindowRun, RecordedPlayEndsItsSoundsOnTheVirtualClock) {
    ASSERT_TRUE(testing_support::writeToneWav(dir.file("tone.wav"), 0.2));
    options.record = dir.file("played.script");
    start();
    EXPECT_NE(dynamic_cast<desktop::PacedAudio*>(&services.audio()), nullptr);
    services.audio().setPathResolver([&](const std::string& name) { return dir.file(name); });
    bool finished = false;
    stage::EffectId id = services.audio().playEffect("tone.wav");
    services.audio().onEffectFinished(id, [&] { finished = true; });
    for (int i = 0; i < 6; ++i) frame();  // 0.1 s of virtual time, in far less real time
    EXPECT_FALSE(finished);
    EXPECT_TRUE(services.audio().isEffectPlaying(id));
    for (int i = 0; i < 8; ++i) frame();
    EXPECT_TRUE(finished) << "0.2 s of sound ends after 0.2 s of frames";
    ASSERT_EQ(services.audio().heardLog().size(), 1u);
    EXPECT_EQ(services.audio().heardLog()[0].file, "tone.wav");
}

TEST_F(WindowRun, TheFrameMeterShowsFramesAndDrawCallsInTheTopLeftCorner) {
    start();
    // Frames as a window runs them, 1/60 s apart in real time (given, so a loaded machine counts alike).
    auto start = std::chrono::steady_clock::now();
    desktop::FrameMeter meter(start);
    for (int i = 1; i <= 31; ++i) {
        frame();
        meter.afterFrame(start + std::chrono::microseconds(16667 * i));
    }
    std::string text = meter.text();
    EXPECT_EQ(text.rfind("60 fps, ", 0), 0u) << text;
    EXPECT_NE(text.rfind(" draw calls"), std::string::npos) << text;
    EXPECT_GT(std::atoi(text.c_str() + text.find(", ") + 2), 0) << "the scene's draw calls: " << text;
    auto yellowInTheCorner = [](const stage::PixelBuffer& pixels) {
        int yellow = 0;
        for (int y = 0; y < pixels.height / 10; ++y)
            for (int x = 0; x < pixels.width / 4; ++x) {
                stage::Color4B c = pixels.at(x, y);
                yellow += c.r > 200 && c.g > 200 && c.b < 150;
            }
        return yellow;
    };
    ASSERT_TRUE(stage::Stage::get().drawFrame());
    EXPECT_GT(yellowInTheCorner(services.graphics().backend().readPixels()), 50) << "the meter's text on the window";
    EXPECT_EQ(yellowInTheCorner(stage::Stage::get().capture()), 0) << "screenshots show the app alone";
    EXPECT_EQ(app.layer->getChildrenCount(), 3u) << "the meter is no part of the scene";
}

}  // namespace
