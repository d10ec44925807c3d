// Fuzz target: animation lists through the engine's animation store, over a fixed sheet whose frames
// are named "f0.png" to "f7.png". Kept animations have frames and sane timing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/animation_store.h"
#include "engine/base/ref.h"
#include "fuzz/sheet_stores.h"

namespace {

// Feeds each input to the animation store as a property list and checks what the store keeps.
// fixedSheet() builds the sheet that Stores loads once, giving the animations frames to refer to,
// and the stores then live as long as the process. Each run overwrites the same scratch file,
// loads it, looks up four names, then empties the animation store and drains the release pool.
std::string fixedSheet() {
    std::string frames;
    for (int i = 0; i < 8; ++i) {
        // Frame i starts at x = i * 8, so the last one, f7.png, spans 56 to 64 and just fits the
        // codec's 64-pixel side.
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" + std::to_string(i * 8) +
                  ",0},{8,8}}</string></dict>";
    }
    return "<plist><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
}

struct Stores : fuzz::SheetStores {
    stage::AnimationStore animations{&files, &sheets};
    Stores() : SheetStores("frames.png") {
        const std::string sheet = fixedSheet();
        fuzz::writeScratch("frames.plist", reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size());
        fuzz::require(sheets.addSheet("frames.plist", "frames.png") == 8, "the fixed sheet loads");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Stores stores;
    fuzz::writeScratch("animations.plist", bytes, size);
    stores.animations.addAnimationsFile("animations.plist");
    for (int i = 0; i < 4; ++i) {
        // Names the fuzzer finds easily; the dictionary offers them.
        stage::Animation* animation = stores.animations.animation("a" + std::to_string(i));
        if (!animation) continue;
        fuzz::require(!animation->getFrames().empty(), "a kept animation has frames");
        fuzz::require(std::isfinite(animation->getDelayPerUnit()) && animation->getDelayPerUnit() >= 0,
                      "a kept animation has a sane delay");
    }
    // Animations left behind would be checked again under the next input.
    stores.animations.removeAll();
    stage::ReleasePool::shared().drain();
    return 0;
}
