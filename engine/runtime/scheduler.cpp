// Scheduler: updates sorted by priority, timers in scheduling order, targets paused as a whole.
// Entries are owned by unique_ptr so their addresses (and the callback being run) stay put while
// callbacks add or remove entries; removed ones are only marked and swept at the end of an update
// (sweeping on every removal would make tearing down a big scene quadratic).
#include "engine/runtime/scheduler.h"

#include <algorithm>

namespace stage {
namespace {
// Slack for sums of frame times that fall a hair short of an interval.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

// Ties one key to its pause state and its live work. The pointers do not own: an Update belongs to
// updates_ or pendingUpdates_ and a Timer to timers_, so a removed entry must be unlinked here
// before a sweep frees it.
struct Scheduler::Target {
    const void* key = nullptr;
    bool paused = false;
    Update* update = nullptr;
    std::vector<Timer*> timers;
};

struct Scheduler::Update {
    // Stays valid while this entry is live, since a sweep erases only targets with nothing
    // scheduled.
    Target* target = nullptr;
    int priority = 0;
    Callback callback;
    bool removed = false;
};

struct Scheduler::Timer {
    Target* target = nullptr;
    std::string key;
    Callback callback;
    double interval = 0;
    double delay = 0;
    // Counts towards the delay until delayDone is set, then towards the next interval.
    double elapsed = 0;
    unsigned repeat = 0;  // further fires after the first
    unsigned fired = 0;
    bool delayDone = false;
    bool removed = false;
};

// Constructor and destructor are defined here because the unique_ptr members need the complete
// Target, Update and Timer types to delete them.
Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Finds or creates the record for `key`. `paused` counts only for a new or empty record; one with
// live work keeps its state, so adding a timer to a paused target does not wake it.
Scheduler::Target& Scheduler::targetFor(const void* key, bool paused) {
    auto it = targets_.find(key);
    if (it != targets_.end()) {
        Target& existing = *it->second;
        // A record left with nothing scheduled may belong to an earlier object at the same address.
        if (!existing.update && existing.timers.empty()) existing.paused = paused;
        return existing;
    }
    auto target = std::make_unique<Target>();
    target->key = key;
    target->paused = paused;
    Target& ref = *target;
    targets_.emplace(key, std::move(target));
    return ref;
}

Scheduler::Target* Scheduler::findTarget(const void* key) const {
    auto it = targets_.find(key);
    return it == targets_.end() ? nullptr : it->second.get();
}

Scheduler::Timer* Scheduler::findTimer(const Target& target, const std::string& key) const {
    for (Timer* timer : target.timers)
        if (!timer->removed && timer->key == key) return timer;
    return nullptr;
}

// ---- updates

void Scheduler::scheduleUpdate(const void* key, int priority, bool paused, Callback callback) {
    Target& target = targetFor(key, paused);
    // A target has one update, so a new one replaces the old.
    if (target.update) removeUpdate(*target.update);
    auto update = std::make_unique<Update>();
    update->target = &target;
    update->priority = priority;
    update->callback = std::move(callback);
    target.update = update.get();
    // Inserting into updates_ now would shift entries under the running loop, which goes by index,
    // and could run one twice. The new update waits until the loops are done.
    if (updating_) {
        pendingUpdates_.push_back(std::move(update));
        return;
    }
    // upper_bound places it behind entries of equal priority: a new 0 among -1, 0, 5 goes just
    // before the 5, so equals run in scheduling order.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                               [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(at, std::move(update));
}

void Scheduler::removeUpdate(Update& update) {
    if (update.removed) return;
    update.removed = true;
    // Unlinking at once makes hasUpdate false and lets the target take a new update before the
    // sweep.
    if (update.target->update == &update) update.target->update = nullptr;
    needsSweep_ = true;
}

void Scheduler::unscheduleUpdate(const void* key) {
    Target* target = findTarget(key);
    if (target && target->update) removeUpdate(*target->update);
}

bool Scheduler::hasUpdate(const void* key) const {
    Target* target = findTarget(key);
    return target && target->update;
}

// ---- timers

void Scheduler::schedule(Callback callback, const void* key, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& name) {
    Target& target = targetFor(key, paused);
    // A live timer of the same name restarts in place. It keeps its slot in timers_, and so its
    // firing order, and `paused` has no effect because the target already has work.
    if (Timer* existing = findTimer(target, name)) {
        existing->callback = std::move(callback);
        existing->interval = std::max(0.0f, interval);
        existing->repeat = repeat;
        existing->delay = std::max(0.0f, delay);
        existing->elapsed = 0;
        existing->fired = 0;
        existing->delayDone = existing->delay <= 0;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = &target;
    timer->key = name;
    timer->callback = std::move(callback);
    // Negative values become 0, which means every frame for the interval and no wait for the
    // delay.
    timer->interval = std::max(0.0f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.0f, delay);
    timer->delayDone = timer->delay <= 0;
    target.timers.push_back(timer.get());
    timers_.push_back(std::move(timer));
}

void Scheduler::removeTimer(Timer& timer) {
    if (timer.removed) return;
    timer.removed = true;
    auto& list = timer.target->timers;
    // Leaving the target's list at once frees the name, so it can be scheduled again while the old
    // timer still awaits the sweep.
    list.erase(std::remove(list.begin(), list.end(), &timer), list.end());
    needsSweep_ = true;
}

void Scheduler::unschedule(const std::string& name, const void* key) {
    Target* target = findTarget(key);
    if (!target) return;
    if (Timer* timer = findTimer(*target, name)) removeTimer(*timer);
}

bool Scheduler::isScheduled(const std::string& name, const void* key) const {
    Target* target = findTarget(key);
    return target && findTimer(*target, name);
}

// The timer loop ends because removeTimer shortens the target's list on each pass.
void Scheduler::unscheduleAllForTarget(const void* key) {
    Target* target = findTarget(key);
    if (!target) return;
    if (target->update) removeUpdate(*target->update);
    while (!target->timers.empty()) removeTimer(*target->timers.back());
}

void Scheduler::unscheduleAll() {
    for (auto& update : updates_)
        if (update->priority != kSystemPriority) removeUpdate(*update);
    for (auto& update : pendingUpdates_)
        if (update->priority != kSystemPriority) removeUpdate(*update);
    for (auto& timer : timers_) removeTimer(*timer);
    // Outside an update the entries are freed now; inside one, update() sweeps after its loops.
    if (!updating_) sweep();
}

// ---- pausing

void Scheduler::pauseTarget(const void* key) {
    if (Target* target = findTarget(key)) target->paused = true;
}

void Scheduler::resumeTarget(const void* key) {
    if (Target* target = findTarget(key)) target->paused = false;
}

bool Scheduler::isTargetPaused(const void* key) const {
    Target* target = findTarget(key);
    return target && target->paused;
}

std::unordered_set<const void*> Scheduler::pauseAllTargets() {
    std::unordered_set<const void*> paused;
    for (auto& [key, target] : targets_) {
        // Targets paused earlier stay out of the result, so handing it to resumeTargets does not
        // wake them.
        if (target->paused) continue;
        if (!target->update && target->timers.empty()) continue;
        target->paused = true;
        paused.insert(key);
    }
    return paused;
}

void Scheduler::resumeTargets(const std::unordered_set<const void*>& targets) {
    // Keys are only looked up, so one whose record has gone is passed over.
    for (const void* key : targets) resumeTarget(key);
}

// ---- running

void Scheduler::performInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadCalls_.push_back(std::move(fn));
}

void Scheduler::fireTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    if (!timer.delayDone) {
        if (timer.elapsed + kTimeTolerance < timer.delay) return;
        // Time beyond the delay counts towards the first interval: a 0.5 delay reached at 0.6
        // leaves 0.1.
        timer.elapsed -= timer.delay;
        timer.delayDone = true;
        // The first call comes right after the delay, with the delay as its time.
        ++timer.fired;
        // A positive interval is what the callback receives; the delay is passed only when the
        // interval is 0.
        timer.callback(float(timer.interval > 0 ? timer.interval : timer.delay));
        if (timer.removed) return;
        // `repeat` excludes the first call, so 0 removes the timer after one call and 2 after
        // three.
        if (timer.repeat != kRepeatForever && timer.fired > timer.repeat) {
            removeTimer(timer);
            return;
        }
        // Returning here keeps an every-frame timer from firing a second time in this frame.
        if (timer.interval <= 0) {
            timer.elapsed = 0;
            return;
        }
    }
    if (timer.interval <= 0) {
        // Every frame, with the frame's time.
        timer.elapsed = 0;
        ++timer.fired;
        timer.callback(dt);
        if (!timer.removed && timer.repeat != kRepeatForever && timer.fired > timer.repeat) removeTimer(timer);
        return;
    }
    // Keep the remainder so long runs stay in step with the clock.
    while (!timer.removed && timer.elapsed + kTimeTolerance >= timer.interval) {
        // With an interval of 0.1 and 0.25 elapsed, the callback runs twice and 0.05 is kept. A
        // fire within the tolerance leaves elapsed slightly negative, so the early moment is made
        // up in the next wait.
        timer.elapsed -= timer.interval;
        ++timer.fired;
        timer.callback(float(timer.interval));
        if (!timer.removed && timer.repeat != kRepeatForever && timer.fired > timer.repeat) removeTimer(timer);
        // A callback that pauses its target stops the catching up; the time left in elapsed is
        // kept for after the resume.
        if (timer.target->paused) break;
    }
}

void Scheduler::update(float rawDt) {
    // At a scale of 0, updates and every-frame timers are still called, with a dt of 0.
    float dt = rawDt * timeScale_;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        // Taking the list under the lock and running it outside lets a call queue another without
        // deadlock; that one runs in the next update.
        calls.swap(mainThreadCalls_);
    }
    for (auto& call : calls) call();

    // Set only after the queued calls, so updates they schedule go straight into updates_ and run
    // in this frame.
    updating_ = true;
    size_t updateCount = updates_.size();
    for (size_t i = 0; i < updateCount; ++i) {
        Update& update = *updates_[i];
        if (!update.removed && !update.target->paused) update.callback(dt);
    }
    // Counted after the update callbacks, so timers they scheduled take part in this frame, while
    // timers added by timer callbacks wait for the next.
    size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *timers_[i];
        if (!timer.removed && !timer.target->paused) fireTimer(timer, dt);
    }
    updating_ = false;

    for (auto& update : pendingUpdates_) {
        if (update->removed) continue;
        int priority = update->priority;
        auto at = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                   [](int p, const std::unique_ptr<Update>& u) { return p < u->priority; });
        updates_.insert(at, std::move(update));
    }
    // The merge leaves null pointers behind, and sweep() dereferences the entries of this list, so
    // it must be emptied first.
    pendingUpdates_.clear();
    sweep();
}

void Scheduler::sweep() {
    if (!needsSweep_ || updating_) return;
    needsSweep_ = false;
    std::erase_if(updates_, [](const std::unique_ptr<Update>& u) { return u->removed; });
    std::erase_if(pendingUpdates_, [](const std::unique_ptr<Update>& u) { return u->removed; });
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    // Targets go last, once no removed entry still points to them. An erased record loses its
    // pause state too.
    for (auto it = targets_.begin(); it != targets_.end();) {
        Target& target = *it->second;
        if (!target.update && target.timers.empty())
            it = targets_.erase(it);
        else
            ++it;
    }
}

// Counts waiting updates as well, and leaves out those marked but not yet swept.
size_t Scheduler::updateCount() const {
    auto live = [](const std::unique_ptr<Update>& u) { return !u->removed; };
    return size_t(std::count_if(updates_.begin(), updates_.end(), live) +
                  std::count_if(pendingUpdates_.begin(), pendingUpdates_.end(), live));
}

size_t Scheduler::timerCount() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return !t->removed; }));
}

}  // namespace stage
