// The stage: the one running scene, the frame loop and the services the app uses. One per process,
// reached with Stage::get(). The desktop program or the test harness installs the services (renderer,
// audio, HTTP, settings, assets) and calls stepFrame once per frame, or runFrame with its clock.
//
// One frame (stepFrame): HTTP completions are pumped (on the virtual clock after waiting for the
// requests in flight, so runs repeat), queued input is dispatched, audio advances, the scheduler runs
// (actions first, then updates and timers) unless the scene loop is paused, a pending scene change is
// applied, the frame is drawn when asked (a window draws every frame; headless only captured ones),
// and the release pool is drained.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/action_manager.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/event_dispatcher.h"
#include "engine/runtime/scheduler.h"

namespace stage {

class Assets;
class Audio;
class HttpClient;
class Node;
class Renderer;
class Scene;
class SettingsStore;
class FileSystem;
struct PixelBuffer;

class Stage {
public:
    // Writes `pixels` to a PNG file at `path`; the SDL backend provides one.
    using PictureWriter = std::function<bool(const PixelBuffer& pixels, const std::string& path)>;

    static Stage& get();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // ---- services (not owned; installed by the program or test harness, null until then)
    void setRenderer(Renderer* renderer);
    Renderer* renderer() const { return renderer_; }
    void setAudio(Audio* audio) { audio_ = audio; }
    Audio* audio() const { return audio_; }
    void setHttp(HttpClient* http) { http_ = http; }
    HttpClient* http() const { return http_; }
    void setSettings(SettingsStore* settings) { settings_ = settings; }
    SettingsStore* settings() const { return settings_; }
    // Asset services (files, texture / sheet / animation / font stores); also made current.
    void setAssets(Assets* assets);
    Assets* assets() const { return assets_; }
    // Shorthand for assets()->files() (an empty file service, with a log line, before assets exist).
    FileSystem& files() const;
    void setPictureWriter(PictureWriter writer) { pictureWriter_ = std::move(writer); }
    // The engine's own parts.
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actionManager() { return actions_; }
    EventDispatcher& eventDispatcher() { return events_; }
    Clock& clock() { return clock_; }
    void setClock(Clock::Mode mode);

    // ---- view (exact fit: the design area fills the frame, stretched if the shapes differ)
    void setDesignResolution(Size design);
    Size getDesignResolution() const { return design_; }
    // Size of the window or off-screen target in pixels.
    void setFrameSize(Size pixels) { frame_ = pixels; }
    Size getFrameSize() const { return frame_; }
    // With exact fit the whole design area is visible.
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Maps a point in frame pixels (origin top left, y down) to design units (origin bottom left).
    Vec2 convertFrameToDesign(Vec2 pixel) const;

    // ---- scenes
    // Starts the first scene at once (later calls behave like replaceScene).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the end of the current frame (a transition scene is allowed).
    void replaceScene(Scene* scene);
    // The scene now running (a transition while one runs); null before the first.
    Scene* getRunningScene() const { return running_.get(); }
    // The scene that is really shown: the incoming scene of a running transition, else the running one.
    Scene* getActiveScene() const;
    bool isInTransition() const;
    // Ends the running scene (onExit, cleanup) and drops it; the stage then shows nothing.
    void end();

    // ---- the loop
    void setAnimationInterval(float seconds) { interval_ = seconds; }
    float getAnimationInterval() const { return interval_; }
    // Pauses / resumes the scene loop: actions and timers stop; input and drawing go on.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // Stops / restarts the frame loop entirely (the app in the background): frames do nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Runs one frame of `dt` seconds (see the file comment).
    void stepFrame(float dt);
    // Runs one frame with the clock's next delta.
    void runFrame();
    // Frames run so far.
    uint64_t getFrameCount() const { return frames_; }

    // ---- input (queued; dispatched at the start of the next frame; positions in design units)
    struct InputEvent {
        bool isTouch;
        TouchPhase phase;
        int touchId;
        Vec2 location;
        KeyCode key;
        bool pressed;
    };
    void queueTouch(TouchPhase phase, int touchId, Vec2 location);
    void queueKey(KeyCode key, bool pressed);
    // Sees each frame's input as it is dispatched, with the frame's number (recording play).
    using InputObserver = std::function<void(uint64_t frame, const std::vector<InputEvent>& events)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }

    // ---- drawing
    // Draw every frame (a window) or only when asked (headless, default).
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    // Draws at the end of the next frame even when headless.
    void setNeedsDraw() { needsDraw_ = true; }
    // Draws the active scene into the renderer's screen target now; false without a renderer.
    bool drawFrame();
    // Draws the scene now and returns its pixels (empty when the backend keeps none).
    PixelBuffer capture();
    // Draws the scene now and writes it to a PNG file; false (with a log line) on failure.
    bool saveScreenshot(const std::string& path);
    // Colour the frame is cleared to.
    void setClearColour(Color4B colour) { clearColour_ = colour; }
    // Called after every frame that was drawn (the window presents it).
    void setAfterDraw(std::function<void()> hook) { afterDraw_ = std::move(hook); }
    // A node drawn over every scene, outside the scene graph (a maker's overlay), left out of
    // captures and screenshots; null for none.
    void setOverlay(Node* overlay);
    Node* getOverlay() const { return overlay_.get(); }

    // Drops the scene, the input queue and every scheduled thing: for tests that start over.
    void reset();

private:
    Stage();
    ~Stage();
    void applyNextScene();
    // onExitTransitionDidStart, onExit and cleanup of the running scene.
    void leaveRunningScene();
    void dispatchInput();
    bool draw(bool withOverlay);

    Renderer* renderer_ = nullptr;
    Audio* audio_ = nullptr;
    HttpClient* http_ = nullptr;
    SettingsStore* settings_ = nullptr;
    Assets* assets_ = nullptr;
    PictureWriter pictureWriter_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    Clock clock_;

    Size design_{1024, 614};
    Size frame_{1024, 614};
    RefPtr<Scene> running_, next_;
    RefPtr<Node> overlay_;
    bool hasNext_ = false;
    float interval_ = 1.0f / 60;
    bool paused_ = false;
    bool animating_ = true;
    uint64_t frames_ = 0;
    std::vector<InputEvent> input_;
    InputObserver inputObserver_;
    bool drawEveryFrame_ = false;
    bool needsDraw_ = false;
    Color4B clearColour_{0, 0, 0, 255};
    std::function<void()> afterDraw_;
};

}  // namespace stage
