// What the app costs the machine in a real window: the process's CPU time over a stretch of wall
// time while the window loop runs a scene as the player would leave it (the idle menu, a game in
// play, a story page).
#pragma once

#include <functional>
#include <string>

namespace stage {
class Scene;
}

namespace bench {

struct AppScene {
    std::string name;  // "menu", "game", "story"
    std::function<stage::Scene*()> build;
    // Window pixels tapped once the scene has settled (a game's start button); none when negative.
    int tapX = -1, tapY = -1;
};

struct AppCost {
    double cpuPercent = -1;  // of one core; negative when no window opened
    double framesPerSecond = 0;
};

// What the process used over `seconds` of the window loop at `scene`.
AppCost appCost(const AppScene& scene, double seconds);

}  // namespace bench
