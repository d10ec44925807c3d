// Skeletons: three foxes from one export made in code (skeleton_rig.h). Left: the idle loop.
// Middle: a hop played once with a wave queued after it. Right: idle, with a picture swapped into
// its face slot. Captured at three moments so the hop, the switch and the loop all show.
#include <fstream>

#include "desktop/showcase/picture_kit.h"
#include "desktop/showcase/scenes/skeleton_rig.h"
#include "desktop/showcase/scenes/widget_scene_kit.h"
#include "desktop/showcase/showcase_registry.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene.h"
#include "skeleton/skeleton_node.h"

namespace showcase {
namespace {

using namespace stage;

// Writes the fox's files into the scratch folder once per run; false when that fails.
bool prepareFox() {
    static bool ready = false;
    if (ready) return true;
    SkeletonRig rig = buildFoxRig();
    if (savePicture("fox.png", rig.page).empty()) return false;
    std::ofstream(scratchFolder() + "/fox.atlas") << rig.atlas;
    std::ofstream(scratchFolder() + "/fox.json") << rig.json;
    ready = savePicture("fox-face.png", drawShape(Shape::Heart, 64, 56, {250, 90, 140, 255})) != "";
    return ready;
}

skel::SkeletonNode* addFox(Scene* scene, float x, const std::string& caption) {
    auto* fox = skel::SkeletonNode::createWithFiles(scratchFolder() + "/fox.json", scratchFolder() + "/fox.atlas");
    if (!fox) return nullptr;
    fox->setPosition(x, 150);
    scene->addChild(fox, 1);
    addCaption(scene, caption, {x, 90}, 20);
    return fox;
}

Scene* buildSkeletonScene() {
    if (!prepareFox() || !Assets::current()) return nullptr;
    Scene* scene = Scene::create();
    addBackdrop(scene, {120, 190, 110, 255}, {150, 200, 250, 255});
    addCaption(scene, "Skeletons: loop, queued animation, swapped face picture", {512, 570}, 24);

    skel::SkeletonNode* idle = addFox(scene, 200, "\"1\" looping");
    skel::SkeletonNode* hopper = addFox(scene, 512, "\"2\" once, then \"wave\"");
    skel::SkeletonNode* faced = addFox(scene, 824, "face slot swapped");
    if (!idle || !hopper || !faced) return nullptr;
    idle->setAnimation(0, "1", true);
    hopper->setAnimation(0, "2", false);
    hopper->addAnimation(0, "wave", true, 0);
    faced->setScaleX(-1);
    faced->setAnimation(0, "1", true);
    if (Texture* face = Assets::current()->textures().addImage(scratchFolder() + "/fox-face.png"))
        faced->replaceSlotTexture("face0_0", face);
    return scene;
}

const bool added = addScene({"skeleton-early", "Skeletons 0.2 s in: the middle fox takes off", &buildSkeletonScene, 0.2f}) &&
                   addScene({"skeleton-mid", "Skeletons 0.5 s in: the hop at its height", &buildSkeletonScene, 0.5f}) &&
                   addScene({"skeleton-late", "Skeletons 1.5 s in: the queued wave plays", &buildSkeletonScene, 1.5f});

}  // namespace
}  // namespace showcase
