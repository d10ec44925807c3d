// Base of the scene transitions: a scene that, for its duration, draws the outgoing scene (the one
// running when it starts) and the incoming one, then hands the stage over to the incoming scene.
// Input is off while a transition runs. Run one with Stage::replaceScene(FadeTransition::create(...)).
// Lifecycle: the incoming scene gets onEnter at the start and onEnterTransitionDidFinish at the end;
// the outgoing one gets onExitTransitionDidStart at the start and onExit (and cleanup) at the end.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace stage {

class Transition : public Scene {
public:
    bool initWithDuration(float seconds, Scene* incoming);

    Scene* getInScene() const { return in_.get(); }
    // The stage hands over the scene running when the transition starts.
    void setOutScene(Scene* outgoing) { out_ = outgoing; }
    Scene* getOutScene() const { return out_.get(); }
    float getDuration() const { return duration_; }
    // Progress 0..1 of the transition so far.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    // Draws both scenes at progress `t` (0..1).
    virtual void drawTransition(Renderer& renderer, float t) = 0;
    // Draws one of the two scenes as it stands.
    static void drawScene(Renderer& renderer, Scene* scene);
    // Ends the transition: the stage switches to the incoming scene at the end of this frame.
    void finish();

private:
    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace stage
