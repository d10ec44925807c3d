// The story tutorial: on the first story page ever played, a picture showing how to tap and drag,
// over a layer that takes every touch for its 7 seconds. Remembered in the settings store, so it
// is shown once per device.
#pragma once

class StoryScene;

namespace StoryTutorial {

constexpr const char* kSettingsKey = "isStoryTutorial";
constexpr const char* kPicture = "fairy_tutorial_en.png";
constexpr int kZ = 111;
constexpr float kShownSeconds = 6.5f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kLayerSeconds = 7;

// Stores that the tutorial was shown and shows it on `page`.
void show(StoryScene& page);

}  // namespace StoryTutorial
