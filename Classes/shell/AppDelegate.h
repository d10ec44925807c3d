// The app's application object: at launch it sets up the view (1024 x 614 design area, exact fit,
// 60 frames a second) and runs the logo scene; going to the background pauses the scene loop and
// all sound, coming back resumes them. The program that hosts the app installs the stage's services
// first and hands in its host.
#pragma once

#include "engine/app.h"

namespace host {
class Host;
}

class AppDelegate : public stage::Application {
public:
    // `host` (not owned) answers the host methods; null leaves the one already installed.
    explicit AppDelegate(host::Host* host = nullptr);
    // Takes its host back out of the bridge, so nothing that outlives the app reaches a host gone with it.
    ~AppDelegate() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

    // ---- start-up constants
    static constexpr float kDesignWidth = 1024;
    static constexpr float kDesignHeight = 614;
    static constexpr float kFrameInterval = 1.0f / 60;
    // Title of a window the app would create itself.
    static constexpr const char* kWindowTitle = "My Game";

private:
    host::Host* host_;
};
