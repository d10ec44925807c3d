// The app's sound: one background-music channel and an effect player whose plays are named by ids.
// Backends live in stage_mixer: SDL_mixer for a window (MixerAudio) and a virtual one for headless
// runs and tests (VirtualAudio). Both keep a log of what was heard, read by tests and scripts.
// Every call and every call-back happens on the main thread; call-backs run inside update().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace stage {

// Names one play of an effect. Ids are never reused, so a stale id is simply unknown; 0 is none.
using EffectId = uint32_t;
inline constexpr EffectId kNoEffect = 0;

// One entry of the heard log: a music track or an effect that started.
struct HeardSound {
    enum class Kind { Music, Effect };
    enum class End { Playing, Finished, Stopped };

    Kind kind = Kind::Effect;
    std::string file;          // the name the app asked for, as given
    EffectId id = kNoEffect;   // effects only
    double startSeconds = 0;   // audio clock when it started
    float volume = 1;          // effective volume at the start: play volume x channel volume
    bool loop = false;
    bool missing = false;      // the file could not be read or decoded: nothing was played
    End end = End::Playing;
    double endSeconds = 0;     // audio clock when it finished or was stopped
};

class Audio {
public:
    using FinishCallback = std::function<void()>;
    // Turns a name the app uses ("sound/click.mp3") into a path to open; default: as it stands.
    using PathResolver = std::function<std::string(const std::string&)>;

    virtual ~Audio() = default;

    // ---- background music (one track at a time)
    // Starts `file` from its beginning, replacing the current track.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Volume 0..1 of the music channel; applies to the playing track at once.
    virtual void setMusicVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
    // True while a track is playing: not stopped, not paused, not come to its end.
    virtual bool isMusicPlaying() const = 0;

    // ---- effects
    // Plays `file` (volume 0..1, times the effects volume); returns its id. A missing or broken file
    // plays nothing, logs a line and reports its finish on the next update().
    virtual EffectId playEffect(const std::string& file, bool loop = false, float volume = 1.0f) = 0;
    // Stops one play; its finish call-back is not called.
    virtual void stopEffect(EffectId id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Volume 0..1 of the effects channel; applies to effects that are playing too.
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    // True while the play `id` has neither finished nor been stopped.
    virtual bool isEffectPlaying(EffectId id) const = 0;
    // Number of plays that have neither finished nor been stopped (for leak checks).
    virtual size_t playingEffectCount() const = 0;
    // Calls `callback` (from update()) when the play `id` comes to its natural end. For an id that has
    // already ended or is unknown, the call-back runs on the next update(), so no flow waits forever.
    virtual void onEffectFinished(EffectId id, FinishCallback callback) = 0;
    // Decodes `file` ahead of its first play / forgets the decoded sound.
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    // ---- life cycle
    // Advances the audio clock by `seconds` and runs the finish call-backs that are due.
    virtual void update(double seconds) = 0;
    // Stops everything, drops pending call-backs and decoded sounds. The next call starts afresh.
    virtual void shutdown() = 0;
    // Pauses / resumes music and effects together (going to the background and back).
    void pauseAll() { pauseMusic(); pauseAllEffects(); }
    void resumeAll() { resumeMusic(); resumeAllEffects(); }

    // ---- files and the log
    virtual void setPathResolver(PathResolver resolver) = 0;
    // Everything that started so far, oldest first.
    virtual const std::vector<HeardSound>& heardLog() const = 0;
    virtual void clearHeardLog() = 0;
    // Seconds on the audio clock (the sum of update() steps since creation).
    virtual double clockSeconds() const = 0;
};

}  // namespace stage
