// SDL audio start-up for the mixer backends and sound decoding; see mixer_device.h.
#include "engine/mixer/mixer_device.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/log.h"

namespace stage::detail {

bool openMixer(bool silent) {
#if defined(__EMSCRIPTEN__)
    // SDL's dummy driver needs a mixing thread, which a page has not; the page's own driver plays only
    // what is mixed, and a silent mixer mixes nothing.
    silent = false;
#endif
    if (silent) {
        // The hint is read when SDL's audio starts; put the old value back so a later window run is unaffected.
        const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        std::string saved = previous ? previous : "";
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        int result = SDL_InitSubSystem(SDL_INIT_AUDIO);
        SDL_SetHint(SDL_HINT_AUDIODRIVER, previous ? saved.c_str() : nullptr);
        if (result != 0) {
            logLine("audio: cannot start SDL audio (%s)", SDL_GetError());
            return false;
        }
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("audio: cannot start SDL audio (%s)", SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logLine("audio: cannot open the mixer (%s)", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void closeMixer() {
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<double> decodedLengthSeconds(const std::string& path) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // Loading converts the sound to the opened device's format, so its byte count must be divided
    // by that format's rate. At 44100 Hz, 2 channels and 16 bits that is 176400 bytes a second,
    // and 88200 bytes last 0.5 s.
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return std::nullopt;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return std::nullopt;
    double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
    Mix_FreeChunk(chunk);
    return seconds;
}

int mixerVolume(float volume) {
    // Adding 0.5 rounds to the nearest step: 0.7 gives 89.6, then 90.1, stored as 90.
    return int(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace stage::detail
