// The scheduler: per-frame updates ordered by priority and interval timers keyed by (target, key).
// Timers keep the remainder of elapsed time, so a 1 s timer fires 60 times a minute whatever the
// frame length. Targets (usually nodes) are paused and resumed as a whole. Changes made from inside
// a callback take effect safely: removed entries stop at once, new ones start with the next update.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace stage {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    // Priority of the engine's own updates (actions), which run before all others.
    static constexpr int kSystemPriority = -0x7fffffff;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- per-frame updates (one per target; lower priority runs first)
    void scheduleUpdate(const void* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(const void* target);
    bool hasUpdate(const void* target) const;
    // Per-frame updates in place (the engine's own too), for leak checks.
    size_t updateCount() const;

    // ---- timers
    // Calls `callback(interval)` every `interval` seconds (every frame with the frame's dt when 0),
    // first after `delay`, `repeat` more times after the first (kRepeatForever: until unscheduled).
    // Scheduling an existing (target, key) again changes its interval and restarts it.
    void schedule(Callback callback, const void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    // Timers in place, for leak checks.
    size_t timerCount() const;
    // Drops the target's update and every timer of it.
    void unscheduleAllForTarget(const void* target);
    // Drops everything except updates at kSystemPriority.
    void unscheduleAll();

    // ---- pausing
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Pauses every target with something scheduled (the engine's own too) and returns the ones it paused.
    std::unordered_set<const void*> pauseAllTargets();
    void resumeTargets(const std::unordered_set<const void*>& targets);

    // ---- time
    // Scales every dt handed out (1 by default).
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }
    // Runs `fn` at the start of the next update on the main thread; callable from any thread.
    void performInMainThread(std::function<void()> fn);

    // Advances everything by `dt` seconds: updates by priority, then timers in order of scheduling.
    void update(float dt);

private:
    struct Target;
    struct Update;
    struct Timer;
    Target& targetFor(const void* target, bool paused);
    Target* findTarget(const void* target) const;
    Timer* findTimer(const Target& target, const std::string& key) const;
    void removeTimer(Timer& timer);
    void removeUpdate(Update& update);
    void sweep();
    void fireTimer(Timer& timer, float dt);

    std::unordered_map<const void*, std::unique_ptr<Target>> targets_;
    std::vector<std::unique_ptr<Update>> updates_;   // sorted by priority
    std::vector<std::unique_ptr<Update>> pendingUpdates_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::function<void()>> mainThreadCalls_;
    std::mutex mainThreadMutex_;
    float timeScale_ = 1;
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace stage
