// Fuzz target: skeleton JSON. Whatever loads is also instanced, animated on two tracks, posed and
// measured, so the pose code meets every shape of data the loader lets through.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/log.h"
#include "skeleton/animation_state.h"
#include "skeleton/fuzz/hero_atlas.h"
#include "skeleton/skeleton_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = (stage::setLogToStderr(false), true);
    (void)quiet;
    static std::shared_ptr<skel::Atlas> atlas = skel::Atlas::parse(skel::fixtures::kHeroAtlas, nullptr);
    std::string_view json(reinterpret_cast<const char*>(bytes), size);
    skel::SkeletonJsonOptions options;
    // Half the inputs may name regions the atlas lacks, so attachments of any name get through.
    options.allowMissingRegions = size % 2 == 0;
    auto data = skel::SkeletonJson::read(json, atlas, options, nullptr);
    if (!data) return 0;
    skel::Skeleton skeleton(data);
    skel::AnimationState state(data);
    if (data->skins.size() > 1) skeleton.setSkin(data->skins.back()->name());
    for (const skel::Animation& animation : data->animations) {
        state.setAnimation(0, animation.name(), true);
        state.addAnimation(1, animation.name(), false, 0);
        for (float dt : {0.0f, 0.016f, 0.3f, 1.7f}) {
            state.update(dt);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        stage::Rect box;
        skeleton.computeBounds(box);
    }
    skeleton.setToSetupPose();
    state.clearTracks();
    return 0;
}
