// An application that shows a list of scenes one after another, each for its own time, then starts
// over: what the engine showcase plays when a script or the tour drives it through the desktop program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/app.h"

namespace stage {
class Scene;
}

namespace desktop {

class SceneSequenceApp : public stage::Application {
public:
    struct Entry {
        std::string name;
        std::function<stage::Scene*()> build;  // an autoreleased scene, or null to skip it
        float seconds = 4;                     // how long it shows
    };

    explicit SceneSequenceApp(std::vector<Entry> entries);
    ~SceneSequenceApp() override;

    // Runs the first scene that builds; false when none does.
    bool launch() override;
    // Pauses / resumes the scene loop and all sound.
    void enterBackground() override;
    void enterForeground() override;

    // The entry shown now ("" before launch).
    std::string currentName() const;

private:
    // Shows the next entry that builds, starting at `from`; false when none does.
    bool showFrom(size_t from);

    std::vector<Entry> entries_;
    size_t index_ = 0;
    bool launched_ = false;
};

}  // namespace desktop
