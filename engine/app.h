// The app's hooks as the host program calls them: once at launch, then on every trip to the
// background and back. The desktop program and the test harness own the one instance.
#pragma once

namespace stage {

class Application {
public:
    virtual ~Application() = default;
    // Called once the stage and its services exist; builds and runs the first scene. False aborts.
    virtual bool launch() = 0;
    // The host went to the background: pause the scene loop and all sound.
    virtual void enterBackground() = 0;
    // The host came back: resume the scene loop and all sound.
    virtual void enterForeground() = 0;
};

}  // namespace stage
