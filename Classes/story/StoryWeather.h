// A story page's weather: rain (drop pairs spawned by the per-frame update into a back batch in the
// background layer and a front batch over the page) and three kinds of snow (two emitters of the
// engine's snow preset: one in the background layer, one over the page). Weather 0 or 5 and more:
// none.
#pragma once

class StoryBackground;
struct StoryPageFile;
struct StoryPageInfo;
namespace stage {
class BatchGroup;
class Node;
}  // namespace stage

class StoryWeather {
public:
    static constexpr int kRain = 1, kSnowFalling = 2, kSnowToTheLeft = 3, kSnowToTheRight = 4;
    // Drops a batch is made for, and each drop's fall time in seconds.
    static constexpr int kRainBatchCapacity = 29;
    static constexpr float kDropSeconds = 1;
    static constexpr int kFrontZ = 98;
    // Flakes of the main emitter at most (the front one has half): ten times the files' default,
    // more than a screen shows as separate flakes, and each costs memory and time every frame.
    static constexpr int kMostFlakes = 1000;

    // Creates the page file's weather on `page`.
    void build(stage::Node& page, const StoryBackground& background, const StoryPageInfo& info, const StoryPageFile& file);
    // The rain's share of the per-frame update: counts down and makes a pair of drops when due.
    void update(float dt);
    // No more drops (the page is being left).
    void stop() { raining_ = false; }

    bool raining() const { return raining_; }
    float rainInterval() const { return interval_; }
    stage::BatchGroup* rainFront() const { return front_; }
    stage::BatchGroup* rainBack() const { return back_; }

private:
    void buildRain(stage::Node& page, const StoryBackground& background, const StoryPageInfo& info, const StoryPageFile& file);
    void buildSnow(stage::Node& page, const StoryBackground& background, const StoryPageInfo& info, const StoryPageFile& file);

    bool raining_ = false;
    float interval_ = 0, countdown_ = 0;
    stage::BatchGroup* front_ = nullptr;
    stage::BatchGroup* back_ = nullptr;
    stage::Node* backLayer_ = nullptr;
    float visibleWidth_ = 0, visibleHeight_ = 0;
};
