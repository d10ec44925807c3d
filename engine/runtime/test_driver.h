// What tests and scripts use to play the app headless on the virtual clock: step frames, touch the
// screen at design coordinates, press back, send the app to the background and back, take
// screenshots and find what a child would see.
#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace stage {

class Application;
class Node;
class Scene;
class Stage;
struct PixelBuffer;

class TestDriver {
public:
    // Drives `stage` (the process's stage by default); `app` receives background / foreground.
    explicit TestDriver(Application* app = nullptr);

    // ---- time (each frame is exactly the stage's frame interval)
    void stepFrames(int frames);
    // Steps whole frames until at least `seconds` have passed.
    void stepSeconds(float seconds);
    // Steps until `condition` holds or `maxSeconds` pass; true if it held.
    template <class Predicate>
    bool stepUntil(Predicate condition, float maxSeconds) {
        int frames = framesFor(maxSeconds);
        for (int i = 0; i < frames; ++i) {
            if (condition()) return true;
            stepFrames(1);
        }
        return condition();
    }

    // ---- touch (design coordinates; each call queues the event and runs one frame)
    void press(Vec2 point, int touchId = 0);
    void move(Vec2 point, int touchId = 0);
    void release(Vec2 point, int touchId = 0);
    void cancel(Vec2 point, int touchId = 0);
    // Press and release at `point` within one frame.
    void tap(Vec2 point);
    // Press at `from`, move in `steps` frames to `to`, release there.
    void drag(Vec2 from, Vec2 to, int steps = 10);
    // Taps the centre of `node` on screen; false when it is not visible.
    bool tapNode(const Node* node);

    // ---- keys
    // Presses and releases the back key, then runs one frame.
    void pressBack();

    // ---- app lifecycle
    void enterBackground();
    void enterForeground();

    // ---- looking
    // The scene a child sees now (the incoming one during a transition).
    Scene* scene() const;
    // Depth-first from the shown scene: the first node with `tag` / showing `text`; null if none.
    Node* findByTag(int tag) const;
    Node* findByText(const std::string& text) const;
    std::vector<Node*> findAllByTag(int tag) const;
    // Every sprite showing `picture`, a picture file or a sheet frame by name, depth-first, visible
    // or not; and the first of them visible on screen (null if none), as a child sees it.
    std::vector<Node*> findAllShowing(const std::string& picture) const;
    Node* findVisibleShowing(const std::string& picture) const;
    // Whether `node` is a sprite showing `picture` (a picture file or a sheet frame by name).
    static bool isShowing(const Node* node, const std::string& picture);
    // Every text shown by a visible label, depth-first.
    std::vector<std::string> visibleTexts() const;
    // Visible itself and through all its parents, with displayed opacity above 0, and in a scene.
    static bool isVisibleOnScreen(const Node* node);
    // Centre of the node's content in design (world) coordinates.
    static Vec2 worldCentre(const Node* node);
    // Draws the scene and writes a PNG; false on failure.
    bool screenshot(const std::string& path);
    PixelBuffer capture();

private:
    int framesFor(float seconds) const;
    Application* app_;
};

}  // namespace stage
