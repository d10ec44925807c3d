// Frame animations (a list of sprite frames shown one after another, with a delay per frame) and the
// store that keeps them by name. Animations are usually built in code from frame names; animation
// property lists (two layouts) load too. Missing frames are skipped with a log line.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/sprite_frame.h"
#include "engine/base/ref.h"

namespace stage {

class SheetStore;
class FileSystem;

class Animation : public Ref {
public:
    struct Frame {
        RefPtr<SpriteFrame> frame;
        // Length of this frame in units of delayPerUnit.
        float delayUnits = 1;
    };

    // An animation over `frames` showing each for `delaySeconds`, played `loops` times. Autoreleased.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delaySeconds, unsigned loops = 1);
    // Same from frame names looked up in `sheets`; names not found are skipped with a log line.
    static Animation* createWithFrameNames(const SheetStore& sheets, const std::vector<std::string>& names,
                                           float delaySeconds, unsigned loops = 1);
    bool init(const std::vector<SpriteFrame*>& frames, float delaySeconds, unsigned loops);

    void addFrame(SpriteFrame* frame, float delayUnits = 1);
    const std::vector<Frame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Whether the sprite goes back to the frame it showed before once the animation ends.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    // Length of one loop in seconds.
    float getDuration() const;

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class AnimationStore {
public:
    AnimationStore(FileSystem* files, SheetStore* sheets);

    // Keeps `animation` under `name` (replacing an older one).
    void addAnimation(Animation* animation, const std::string& name);
    // The animation called `name`, or null with a log line.
    Animation* animation(const std::string& name) const;
    bool hasAnimation(const std::string& name) const { return animations_.count(name) != 0; }
    void removeAnimation(const std::string& name);
    void removeAll();
    size_t size() const { return animations_.size(); }
    // Loads every animation of an animation property list; returns how many were added.
    int addAnimationsFile(const std::string& plistFile);

private:
    FileSystem* files_;
    SheetStore* sheets_;
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

}  // namespace stage
