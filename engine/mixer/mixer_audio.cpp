// The SDL_mixer backend; see mixer_audio.h.
#include "engine/mixer/mixer_audio.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/log.h"
#include "engine/mixer/mixer_device.h"

namespace stage {

namespace {
// Plays effects on mixer channels and one music track, entering starts and ends in the inherited
// book_, stamped with clock_. A play opens the device on demand and loads its sound first, because
// the book entry records whether that failed; a sounding effect then has its id mapped to its
// channel in channels_. update() moves the clock, polls for plays that have gone quiet and runs
// due call-backs last.
constexpr int kChannelCount = 32;
}

MixerAudio::~MixerAudio() {
    shutdown();
}

bool MixerAudio::ensureOpen() {
    if (open_) return true;
    // Without a sound device every play would try again and log again; one try until shutdown().
    if (openFailed_) return false;
    open_ = detail::openMixer(false);
    openFailed_ = !open_;
    if (open_) Mix_AllocateChannels(kChannelCount);
    return open_;
}

Mix_Chunk* MixerAudio::chunkFor(const std::string& file) {
    std::string path = resolve(file);
    auto cached = chunks_.find(path);
    if (cached != chunks_.end()) return cached->second;
    Mix_Chunk* chunk = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    // A failed load is not cached, so a later play of the same file tries the disk again and logs
    // again.
    if (!chunk) {
        logLine("audio: cannot play %s (%s)", file.c_str(), path.empty() ? "missing" : Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

// ---- music

void MixerAudio::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
    freeMusic();
    musicPaused_ = false;
    std::string path = resolve(file);
    if (ensureOpen() && !path.empty()) music_ = Mix_LoadMUS(path.c_str());
    // A track that could not be loaded is still entered, flagged by the null music_, and ended
    // just below, so the attempt is on record without staying open.
    book_.beginMusic(file, loop, musicVolume_, music_ == nullptr, clock_);
    if (!music_) {
        logLine("audio: cannot play music %s (%s)", file.c_str(), path.empty() ? "missing" : Mix_GetError());
        book_.endMusic(HeardSound::End::Finished, clock_);
        return;
    }
    Mix_VolumeMusic(detail::mixerVolume(musicVolume_));
    if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0) {
        logLine("audio: cannot play music %s (%s)", file.c_str(), Mix_GetError());
        freeMusic();
        book_.endMusic(HeardSound::End::Finished, clock_);
    }
}

void MixerAudio::stopMusic() {
    freeMusic();
    musicPaused_ = false;
    book_.endMusic(HeardSound::End::Stopped, clock_);
}

void MixerAudio::pauseMusic() {
    if (!music_) return;
    Mix_PauseMusic();
    musicPaused_ = true;
}

void MixerAudio::resumeMusic() {
    if (!music_) return;
    Mix_ResumeMusic();
    musicPaused_ = false;
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // With the device closed the value is only remembered; playMusic() applies it to the track it
    // starts.
    if (open_) Mix_VolumeMusic(detail::mixerVolume(musicVolume_));
}

bool MixerAudio::isMusicPlaying() const {
    return music_ && !musicPaused_ && Mix_PlayingMusic();
}

// ---- effects

EffectId MixerAudio::playEffect(const std::string& file, bool loop, float volume) {
    volume = clampVolume(volume);
    // Retire quiet plays before the mixer picks a free channel. Otherwise an ended id could still
    // point at the channel reused here, and stopping that id would cut off the new sound.
    collectEndedPlays();
    Mix_Chunk* chunk = ensureOpen() ? chunkFor(file) : nullptr;
    int channel = chunk ? Mix_PlayChannel(-1, chunk, loop ? -1 : 0) : -1;
    if (chunk && channel < 0) logLine("audio: no free channel for %s", file.c_str());
    EffectId id = book_.beginEffect(file, loop, volume * effectsVolume_, chunk == nullptr, clock_);
    if (channel < 0) {
        // Nothing plays: report the end at once, so a flow waiting for it goes on.
        book_.finishEffect(id, clock_);
        return id;
    }
    Mix_Volume(channel, detail::mixerVolume(volume * effectsVolume_));
    // The play's own volume is kept unscaled so that setEffectsVolume() can rescale it. A play at
    // 0.5 under an effects volume of 0.5 sounds at 0.25; raising the effects volume to 1 brings it
    // to 0.5.
    channels_[id] = Channel{channel, volume};
    return id;
}

void MixerAudio::stopEffect(EffectId id) {
    auto it = channels_.find(id);
    if (it == channels_.end()) return;
    Mix_HaltChannel(it->second.index);
    channels_.erase(it);
    book_.stopEffect(id, clock_);
}

void MixerAudio::stopAllEffects() {
    while (!channels_.empty()) stopEffect(channels_.begin()->first);
}

void MixerAudio::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerAudio::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    for (const auto& [id, channel] : channels_) {
        Mix_Volume(channel.index, detail::mixerVolume(channel.volume * effectsVolume_));
    }
}

void MixerAudio::preloadEffect(const std::string& file) {
    if (ensureOpen()) chunkFor(file);
}

void MixerAudio::unloadEffect(const std::string& file) {
    auto it = chunks_.find(resolve(file));
    if (it == chunks_.end()) return;
    // A chunk may not be freed while a channel still plays it.
    std::vector<EffectId> using_;
    // Ids are gathered first because stopEffect() erases from channels_, which would invalidate
    // this loop's iterator.
    for (const auto& [id, channel] : channels_) {
        if (Mix_GetChunk(channel.index) == it->second) using_.push_back(id);
    }
    for (EffectId id : using_) stopEffect(id);
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void MixerAudio::collectEndedPlays() {
    for (auto it = channels_.begin(); it != channels_.end();) {
        if (Mix_Playing(it->second.index)) {
            ++it;
            continue;
        }
        // The id is copied out because erasing the entry invalidates the iterator that holds it.
        EffectId id = it->first;
        it = channels_.erase(it);
        book_.finishEffect(id, clock_);
    }
}

// ---- life cycle

void MixerAudio::update(double seconds) {
    clock_ += std::max(seconds, 0.0);
    if (open_) {
        collectEndedPlays();
        // A track that ran out still has music_ set, whereas stopMusic() clears it, so a stopped
        // track is not reported again as finished.
        if (music_ && !musicPaused_ && !Mix_PlayingMusic()) {
            freeMusic();
            book_.endMusic(HeardSound::End::Finished, clock_);
        }
    }
    book_.runDueCallbacks();
}

void MixerAudio::shutdown() {
    // Channels are halted before their chunks are freed, and chunks and music are freed before the
    // mixer closes. Clearing openFailed_ lets a later play try the device again.
    if (open_) Mix_HaltChannel(-1);
    channels_.clear();
    freeMusic();
    musicPaused_ = false;
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    book_.reset(clock_);
    if (open_) detail::closeMixer();
    open_ = false;
    openFailed_ = false;
}

}  // namespace stage
