// Showcase: bars at 0, 25, 50, 75 and 100 % growing from the left, one from the middle, a vertical
// one, and radial dials clockwise, reversed and one filling up as time runs.
#include <string>

#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/scene/progress_bar.h"
#include "engine/scene/sprite.h"

namespace {

using namespace stage;
using namespace showcase;

// Puts the track and the bar on the same centre, with the bar at z 1 so that it covers the track.
// `midpoint` is the point the fill grows from, and `rate` picks the axis that follows the
// percentage: {1, 0} changes the width and leaves the full height.
ProgressBar* addBar(Scene* scene, Texture* track, Texture* fill, Vec2 at, Vec2 midpoint, Vec2 rate, float percent) {
    Sprite* back = Sprite::createWithTexture(track);
    back->setPosition(at);
    scene->addChild(back);
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(fill));
    bar->setType(ProgressType::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPercentage(percent);
    bar->setPosition(at);
    scene->addChild(bar, 1);
    return bar;
}

// Draws the same picture twice, faint below and at full strength above, so the unfilled part stays
// visible. No type is set here, unlike in addBar, so the radial look rests on the default of
// ProgressBar. The dial is returned so that the caller can animate it.
ProgressBar* addDial(Scene* scene, Texture* face, Vec2 at, float percent, bool reverse, const std::string& caption) {
    Sprite* back = Sprite::createWithTexture(face);
    back->setPosition(at);
    back->setOpacity(70);
    scene->addChild(back);
    ProgressBar* dial = ProgressBar::create(Sprite::createWithTexture(face));
    dial->setReverseDirection(reverse);
    dial->setPercentage(percent);
    dial->setPosition(at);
    scene->addChild(dial, 1);
    addCaption(scene, caption, {at.x, at.y - 80}, 18);
    return dial;
}

Scene* buildProgressBarScene() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {40, 30, 70, 255}, {90, 70, 130, 255});
    Texture* track = barPicture(300, 36, {60, 60, 80, 255});
    Texture* fill = barPicture(300, 36, {250, 150, 40, 255});
    Texture* column = barPicture(40, 240, {90, 200, 110, 255});
    Texture* columnTrack = barPicture(40, 240, {60, 60, 80, 255});
    Texture* face = panelPicture(120, 60, 10, {120, 200, 255, 255}, {40, 90, 200, 255});
    if (!track || !fill || !column || !columnTrack || !face) return nullptr;
    addCaption(scene, "progress bar", {512, 575}, 30);

    const float percents[] = {0, 25, 50, 75, 100};
    for (int i = 0; i < 5; ++i) {
        // Rows fall at 490, 425, 360, 295 and 230, which leaves 29 units between bars 36 high.
        float y = 490 - 65.0f * i;
        addBar(scene, track, fill, {230, y}, {0, 0}, {1, 0}, percents[i]);
        addCaption(scene, std::to_string(int(percents[i])) + " %", {440, y}, 20);
    }
    addBar(scene, track, fill, {230, 120}, {0.5f, 0.5f}, {1, 0}, 50);
    addCaption(scene, "from the middle, 50 %", {230, 75}, 18);

    Sprite* back = Sprite::createWithTexture(columnTrack);
    back->setPosition(560, 330);
    scene->addChild(back);
    ProgressBar* vertical = ProgressBar::create(Sprite::createWithTexture(column));
    vertical->setType(ProgressType::Bar);
    vertical->setMidpoint({0, 0});
    // Only the height follows the percentage, so 60 % shows the lowest 144 of the 240 units.
    vertical->setBarChangeRate({0, 1});
    vertical->setPercentage(60);
    vertical->setPosition(560, 330);
    scene->addChild(vertical, 1);
    addCaption(scene, "upwards 60 %", {560, 185}, 18);

    addDial(scene, face, {720, 430}, 30, false, "radial 30 %");
    addDial(scene, face, {900, 430}, 70, false, "radial 70 %");
    addDial(scene, face, {720, 230}, 45, true, "reversed 45 %");
    ProgressBar* filling = addDial(scene, face, {900, 230}, 0, false, "filling up");
    // Scaling by `dt` makes the speed independent of the frame rate: 40 points a second from 0
    // gives 80 % after 2 s and a full dial after 2.5 s. The callback is scheduled on the same node
    // it captures.
    filling->schedule([filling](float dt) { filling->setPercentage(filling->getPercentage() + 40 * dt); }, 0, "fill");
    return scene;
}

const bool added = addScene({"progress-bar", "bar and radial progress at several percentages", &buildProgressBarScene, 2.0f});

}  // namespace
