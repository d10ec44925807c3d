// Opening SDL's audio and the mixer, shared by both backends, and decoding a sound to learn its length.
// Private to stage_mixer.
#pragma once

#include <optional>
#include <string>

namespace stage::detail {

// Opens the mixer (and SDL's audio if it is not up). With `silent`, SDL's dummy driver is used, so
// no sound device is needed. Every successful open is paired with one closeMixer().
bool openMixer(bool silent);
void closeMixer();

// Seconds of sound `path` holds, found by decoding it whole; nullopt when missing or undecodable.
// Needs an open mixer.
std::optional<double> decodedLengthSeconds(const std::string& path);

// Volume 0..1 as the mixer's 0..128 scale.
int mixerVolume(float volume);

}  // namespace stage::detail
