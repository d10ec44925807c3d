// The pause box of the game frame: a dim layer over the play with the box "edit_box.png" holding
// three buttons (home, the sound switch, cancel). While it is open the whole game stands still:
// every sound is paused, every target of the engine's scheduler (timers and actions of every node),
// and the host's music player. Closing it, or the game leaving, undoes exactly that; a box dropped
// with the scene resumes the scheduler on its way out so nothing stays frozen behind it.
#pragma once

#include <functional>
#include <unordered_set>

#include "engine/scene/color_layer.h"

namespace stage {
class MenuItem;
}

class PauseBox : public stage::ColorLayer {
public:
    using Callback = std::function<void(stage::Ref* sender)>;
    struct Buttons {
        Callback home, sound, cancel;
    };
    static constexpr const char* kName = "pauseBox";

    // The box over the visible area, its buttons bound to `buttons`; autoreleased.
    static PauseBox* create(Buttons buttons);
    using stage::ColorLayer::init;
    bool init(Buttons buttons);
    ~PauseBox() override;

    // ---- standing still
    // Pauses all sound, every scheduler target and the host's music.
    void freeze();
    // Resumes all sound, the scheduler targets frozen, and the host's music.
    void thaw();
    // Resumes only the scheduler targets frozen (the game leaves; its sound is stopped anyway).
    void resumeScheduler();

    // ---- the sound switch
    // Turns sound off when on and on when off (PlaySettings::setSoundOn), with the switch's picture.
    void switchSound(stage::Ref* soundItem);

    stage::MenuItem* cancelItem() const { return cancel_; }

private:
    stage::MenuItem* cancel_ = nullptr;
    std::unordered_set<const void*> frozen_;
};
