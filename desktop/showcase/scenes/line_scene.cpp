// Showcase: lines of widths 1 to 24, a thick mitred zigzag, a half-transparent star outline (the
// strip does not overlap itself at the joints) and a thin slanted line like the fish game's.
#include <cmath>
#include <numbers>
#include <string>

#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/scene/line.h"

namespace {

using namespace stage;
using namespace showcase;

Scene* buildLineScene() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {225, 230, 240, 255}, {250, 250, 255, 255});
    addCaption(scene, "line", {512, 580}, 30);

    // Six widths, matching the loop's count; the lines run from y = 520 down to 220 in steps of
    // 60.
    const float widths[] = {1, 2, 4, 8, 16, 24};
    for (int i = 0; i < 6; ++i) {
        float y = 520 - 60.0f * i;
        Line* line = Line::create({60, y}, {360, y}, widths[i]);
        line->setColor({40, 40, 60});
        scene->addChild(line);
        addCaption(scene, "width " + std::to_string(int(widths[i])), {440, y}, 18);
    }

    Line* zigzag = Line::create();
    // The points swing between low and high, so each inner joint is a sharp corner where a wide
    // line shows its mitre.
    zigzag->setPoints({{560, 120}, {620, 300}, {680, 140}, {740, 320}, {800, 160}, {860, 340}, {920, 180}});
    zigzag->setWidth(22);
    zigzag->setColor({240, 120, 30});
    scene->addChild(zigzag);
    addCaption(scene, "zigzag, width 22", {740, 80}, 18);

    Line* star = Line::create();
    std::vector<Vec2> points;
    // Ten corners 36 degrees apart, starting straight up: even ones lie 95 from the centre (760,
    // 470), odd ones 40. The first is at (760, 565).
    for (int i = 0; i < 10; ++i) {
        float angle = std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
        float radius = i % 2 ? 40.0f : 95.0f;
        points.push_back({760 + radius * std::cos(angle), 470 + radius * std::sin(angle)});
    }
    // The flag closes the outline from the last corner back to the first, so the top tip gets a
    // joint like the others.
    star->setPoints(points, true);
    star->setWidth(10);
    star->setColor({40, 90, 220});
    // Half-transparent on purpose: any overlap at a joint would show as a darker patch.
    star->setOpacity(150);
    scene->addChild(star);

    Line* fishing = Line::create({120, 170}, {330, 40}, 2);
    fishing->setColor({30, 30, 30});
    scene->addChild(fishing, 1);
    addCaption(scene, "slanted, width 2", {110, 80}, 16);
    return scene;
}

// Registers the scene as the program's constants are initialised.
const bool added = addScene({"line", "lines of several widths, mitred joints", &buildLineScene, 0.1f});

}  // namespace
