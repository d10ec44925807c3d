// The first screen: the logo fades in, the title sound plays a second later, and 2.5 s after the
// start the consent scene (first start) or the main menu replaces it. It also fills this build's
// menu look (MenuLook) and stores "is_korean" = 0.
#pragma once

#include "engine/scene/layer.h"

namespace stage {
class Scene;
}

class LogoScene : public stage::Layer {
public:
    static stage::Scene* createScene();
    bool init() override;

    // Stores "is_korean" = 0 and fills the menu look with this build's values.
    void initGameType();
    // The logo picture and the two timed steps (title sound, next scene).
    void makeBg();

    // ---- timing (seconds)
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kTitleSoundDelay = 1.0f;
    static constexpr float kNextSceneDelay = 1.5f;

private:
    void playTitleSound();
    void goNextScene();
};
