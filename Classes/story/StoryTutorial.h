// The story tutorial: on the first story page ever played, a picture showing how to tap and drag,
// over a layer that takes every touch for its 7 seconds. Remembered in the settings store, so it
// is shown once per device; on the page that shows it narration and automatic play wait 5 s more.
#pragma once

namespace stage {
class Node;
}

class StoryTutorial {
public:
    static constexpr const char* kSettingsKey = "isStoryTutorial";
    static constexpr const char* kPicture = "fairy_tutorial_en.png";
    static constexpr int kZ = 111;
    static constexpr float kShownSeconds = 6.5f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kLayerSeconds = 7;
    static constexpr float kExtraDelay = 5;

    // At page start: shows the tutorial on `page` unless it was shown before, and stores that it was.
    void begin(stage::Node& page, float visibleWidth, float visibleHeight);
    // The wait the tutorial adds to this page's narration and automatic play.
    float extraDelay() const { return showing_ ? kExtraDelay : 0; }

private:
    bool showing_ = false;
};
