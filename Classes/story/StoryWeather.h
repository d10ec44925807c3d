// A story page's weather: rain (drop pairs spawned by the per-frame update into a back batch in the
// background layer and a front batch over the page) and three kinds of snow (two emitters of the
// engine's snow preset: one in the background layer, one over the page). Weather 0 or 5 and more:
// none.
#pragma once

class StoryScene;

namespace StoryWeather {

constexpr int kRain = 1, kSnowFalling = 2, kSnowToTheLeft = 3, kSnowToTheRight = 4;
// Drops a batch is made for, and each drop's fall time in seconds.
constexpr int kRainBatchCapacity = 29;
constexpr float kDropSeconds = 1;

// Creates the page file's weather on `page`.
void build(StoryScene& page);
// The rain's share of the per-frame update: counts down and makes a pair of drops when due.
void updateRain(StoryScene& page, float dt);

}  // namespace StoryWeather
