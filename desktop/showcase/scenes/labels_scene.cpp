// Labels: outline, shadow (sharp and blurred), wrapping in a fixed box with each alignment, a line
// height, and Korean text.
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/scene/color_layer.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"

namespace showcase {
namespace {

using namespace stage;

// Absolute paths of system fonts, so the scene's look depends on the DejaVu and Nanum fonts being
// installed in these folders.
const char* kLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kRound = "/usr/share/fonts/truetype/nanum/NanumSquareRoundB.ttf";
const char* kKorean = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// A label in a fixed box, with the box shown behind it.
void addBoxed(Scene* scene, const std::string& text, Vec2 centre, Size box, TextHAlignment h, TextVAlignment v) {
    // The layer is placed by its lower left corner and the label by its centre, hence the half
    // sizes: a 260 x 150 box centred on (170, 380) starts at (40, 305).
    auto* back = ColorLayer::create({255, 255, 255, 50}, box.width, box.height);
    back->setPosition(centre.x - box.width / 2, centre.y - box.height / 2);
    scene->addChild(back);
    // The label gets the same box as the layer, so wrapping and both alignments can be judged
    // against the visible rectangle.
    Label* label = Label::create(text, kLatin, 18, box, h, v);
    label->setPosition(centre);
    scene->addChild(label);
}

Scene* build() {
    Scene* scene = Scene::create();
    addBackdrop(scene, {60, 40, 90, 255}, {150, 110, 180, 255});

    Label* outlined = Label::create("Outline", kRound, 54);
    outlined->setTextColor({255, 230, 90, 255});
    outlined->enableOutline({60, 30, 10, 255}, 4);
    outlined->setPosition(170, 540);
    scene->addChild(outlined);

    Label* shadowed = Label::create("Shadow", kRound, 54);
    // The offset is to the right and, as y points up, downwards; the last argument, the blur, is 0
    // for a sharp shadow.
    shadowed->enableShadow({0, 0, 0, 200}, Size(4, -5), 0);
    shadowed->setPosition(512, 540);
    scene->addChild(shadowed);

    Label* soft = Label::create("Soft shadow", kRound, 48);
    soft->setTextColor({180, 240, 255, 255});
    // The same call with a blur of 4, straight below the text, to compare with the sharp one.
    soft->enableShadow({0, 0, 40, 255}, Size(0, -6), 4);
    soft->setPosition(850, 540);
    scene->addChild(soft);

    // One text for all three boxes, too long for a single 260-wide line at size 18, so that only
    // the alignment differs between them.
    const std::string text = "A small fox hops over the sleepy dog and runs home before dark.";
    // The centres are 342 apart, which leaves 82 between neighbouring boxes.
    addBoxed(scene, text, {170, 380}, {260, 150}, TextHAlignment::Left, TextVAlignment::Top);
    addBoxed(scene, text, {512, 380}, {260, 150}, TextHAlignment::Center, TextVAlignment::Center);
    addBoxed(scene, text, {854, 380}, {260, 150}, TextHAlignment::Right, TextVAlignment::Bottom);
    addCaption(scene, "wrap in 260 x 150: left/top, centre/centre, right/bottom", {512, 285}, 16);

    // No box here: the lines break only at the newlines, so the distance between them shows the
    // line height alone.
    Label* spaced = Label::create("line height 45\nsecond line\nthird line", kLatin, 26);
    spaced->setAlignment(TextHAlignment::Center);
    // Set well above the font size of 26 so that the wider spacing is plain to see.
    spaced->setLineHeight(45);
    // Outline and shadow on one label, to show the two working together.
    spaced->enableOutline({0, 0, 0, 255}, 2);
    spaced->enableShadow({0, 0, 0, 255}, Size(0, -3), 0);
    spaced->setPosition(200, 150);
    scene->addChild(spaced);

    // Uses a font with Hangul of its own, unlike the mixed label further down.
    Label* korean = Label::create("안녕하세요, 친구들!\n같이 놀아요", kKorean, 40);
    korean->setAlignment(TextHAlignment::Center);
    korean->setTextColor({255, 255, 255, 255});
    korean->enableOutline({200, 60, 90, 255}, 3);
    korean->setPosition(690, 170);
    scene->addChild(korean);

    // A Latin-only font: the Hangul comes from the fallback font.
    Label* mixed = Label::create("DejaVu + 한글 fallback", kLatin, 24);
    mixed->enableOutline({0, 0, 0, 255}, 2);
    mixed->setPosition(690, 70);
    scene->addChild(mixed);
    return scene;
}

// Nothing moves in this scene, so an early moment of 0.1 s is enough.
const bool added = addScene({"labels", "outline, shadow, wrap and alignment, line height, Korean", &build, 0.1f});

}  // namespace
}  // namespace showcase
