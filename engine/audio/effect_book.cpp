// Ids, log entries and finish call-backs of effect plays; see effect_book.h.
#include "engine/audio/effect_book.h"

#include <utility>

namespace stage {

// Turns the starts and ends of sound plays into log entries, and holds finish call-backs until
// runDueCallbacks is called. An active effect is tied to its log entry by index, not by pointer,
// because the log's vector moves its elements as it grows. A natural finish moves an effect's
// call-backs to the due queue, while a stop discards them with the play. Music has no id or
// call-backs here: one index and a flag track it.
EffectId EffectBook::beginEffect(const std::string& file, bool loop, float volume, bool missing, double nowSeconds) {
    HeardSound entry;
    entry.kind = HeardSound::Kind::Effect;
    entry.file = file;
    entry.id = ++lastId_;
    entry.startSeconds = nowSeconds;
    entry.volume = volume;
    entry.loop = loop;
    entry.missing = missing;
    log_.push_back(std::move(entry));
    // The entry was just pushed, so its index is the size less one: the first play in an empty log
    // gets index 0.
    active_[lastId_] = Play{log_.size() - 1, {}};
    return lastId_;
}

void EffectBook::end(size_t entry, HeardSound::End how, double atSeconds) {
    // The log may have been cleared since the play began.
    if (entry >= log_.size()) return;
    log_[entry].end = how;
    log_[entry].endSeconds = atSeconds;
}

void EffectBook::finishEffect(EffectId id, double atSeconds) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    end(it->second.entry, HeardSound::End::Finished, atSeconds);
    // Queued rather than called here, so no call-back runs while the map is being changed.
    for (auto& callback : it->second.callbacks) due_.push_back(std::move(callback));
    active_.erase(it);
}

void EffectBook::stopEffect(EffectId id, double atSeconds) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    end(it->second.entry, HeardSound::End::Stopped, atSeconds);
    active_.erase(it);
}

std::vector<EffectId> EffectBook::activeEffects() const {
    std::vector<EffectId> ids;
    ids.reserve(active_.size());
    for (const auto& [id, play] : active_) ids.push_back(id);
    return ids;
}

const HeardSound* EffectBook::activeEntry(EffectId id) const {
    auto it = active_.find(id);
    // A play can be active without an entry once clearLog has run. The pointer returned below
    // lasts only until the log next grows or is cleared.
    if (it == active_.end() || it->second.entry >= log_.size()) return nullptr;
    return &log_[it->second.entry];
}

void EffectBook::onFinished(EffectId id, Audio::FinishCallback callback) {
    if (!callback) return;
    auto it = active_.find(id);
    if (it == active_.end()) due_.push_back(std::move(callback));
    else it->second.callbacks.push_back(std::move(callback));
}

void EffectBook::runDueCallbacks() {
    // A call-back may start or finish other plays; those that become due now wait for the next update.
    std::deque<Audio::FinishCallback> running;
    running.swap(due_);
    for (auto& callback : running) callback();
}

void EffectBook::beginMusic(const std::string& file, bool loop, float volume, bool missing, double nowSeconds) {
    // Must come before the new entry is stored, as endMusic closes the entry that musicEntry_
    // still names.
    endMusic(HeardSound::End::Stopped, nowSeconds);
    HeardSound entry;
    entry.kind = HeardSound::Kind::Music;
    entry.file = file;
    entry.startSeconds = nowSeconds;
    entry.volume = volume;
    entry.loop = loop;
    entry.missing = missing;
    log_.push_back(std::move(entry));
    musicEntry_ = log_.size() - 1;
    musicActive_ = true;
}

void EffectBook::endMusic(HeardSound::End how, double atSeconds) {
    if (!musicActive_) return;
    end(musicEntry_, how, atSeconds);
    musicActive_ = false;
}

void EffectBook::reset(double atSeconds) {
    for (const auto& [id, play] : active_) end(play.entry, HeardSound::End::Stopped, atSeconds);
    active_.clear();
    due_.clear();
    endMusic(HeardSound::End::Stopped, atSeconds);
}

void EffectBook::clearLog() {
    log_.clear();
    // Entries of plays still running are gone; keep the plays, pointing nowhere.
    for (auto& [id, play] : active_) play.entry = SIZE_MAX;
    // Lies beyond the end of the log, so a later endMusic clears the flag but writes nothing into
    // newer entries.
    musicEntry_ = SIZE_MAX;
}

}  // namespace stage
