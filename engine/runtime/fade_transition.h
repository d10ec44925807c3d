// Fade transitions. FadeTransition: the outgoing scene fades out to a colour (black by default) in
// the first half, the incoming scene fades in from it in the second ("fade through a colour").
// CrossFadeTransition: the incoming scene shows through the outgoing one over the whole time.
#pragma once

#include "engine/base/ref.h"
#include "engine/runtime/transition.h"

namespace stage {

class RenderTarget;

class FadeTransition : public Transition {
public:
    static FadeTransition* create(float seconds, Scene* incoming, Color3B colour = Color3B::black());
    bool init(float seconds, Scene* incoming, Color3B colour);
    Color3B getColour() const { return colour_; }

protected:
    void drawTransition(Renderer& renderer, float t) override;

private:
    Color3B colour_ = Color3B::black();
};

class CrossFadeTransition : public Transition {
public:
    static CrossFadeTransition* create(float seconds, Scene* incoming);
    bool init(float seconds, Scene* incoming) { return initWithDuration(seconds, incoming); }

protected:
    void drawTransition(Renderer& renderer, float t) override;

private:
    RefPtr<RenderTarget> outTarget_, inTarget_;
};

}  // namespace stage
