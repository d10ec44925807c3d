// Paced audio; see paced_audio.h.
#include "desktop/paced_audio.h"

#include "engine/mixer/mixer_audio.h"
#include "engine/mixer/virtual_audio.h"

namespace desktop {

// Passes each playback command to two backends, the timing first and then the device, and answers
// every query from the timing alone. Callers hold only the timing's ids; deviceIds_ translates
// them when one effect has to be stopped on the device. An entry lasts until its effect is stopped
// or the timing has ended it.
PacedAudio::PacedAudio(std::unique_ptr<stage::MixerAudio> device)
    : timing_(std::make_unique<stage::VirtualAudio>()), device_(std::move(device)) {}

// Defined here because the header only forward-declares the two backends, and unique_ptr needs
// their full types to delete them.
PacedAudio::~PacedAudio() = default;

void PacedAudio::playMusic(const std::string& file, bool loop) {
    timing_->playMusic(file, loop);
    device_->playMusic(file, loop);
}

void PacedAudio::stopMusic() {
    timing_->stopMusic();
    device_->stopMusic();
}

void PacedAudio::pauseMusic() {
    timing_->pauseMusic();
    device_->pauseMusic();
}

void PacedAudio::resumeMusic() {
    timing_->resumeMusic();
    device_->resumeMusic();
}

void PacedAudio::setMusicVolume(float volume) {
    timing_->setMusicVolume(volume);
    device_->setMusicVolume(volume);
}

float PacedAudio::getMusicVolume() const { return timing_->getMusicVolume(); }
bool PacedAudio::isMusicPlaying() const { return timing_->isMusicPlaying(); }

stage::EffectId PacedAudio::playEffect(const std::string& file, bool loop, float volume) {
    stage::EffectId id = timing_->playEffect(file, loop, volume);
    // The two backends number their plays independently. If the timing returns 7 and the device 3,
    // the map holds 7 -> 3, and stopEffect(7) later stops 3 on the device.
    deviceIds_[id] = device_->playEffect(file, loop, volume);
    return id;
}

void PacedAudio::stopEffect(stage::EffectId id) {
    timing_->stopEffect(id);
    // An id that has already ended or was never given out has no entry, and the device is then
    // left alone.
    if (auto it = deviceIds_.find(id); it != deviceIds_.end()) {
        device_->stopEffect(it->second);
        deviceIds_.erase(it);
    }
}

void PacedAudio::stopAllEffects() {
    timing_->stopAllEffects();
    device_->stopAllEffects();
    deviceIds_.clear();
}

void PacedAudio::pauseAllEffects() {
    timing_->pauseAllEffects();
    device_->pauseAllEffects();
}

void PacedAudio::resumeAllEffects() {
    timing_->resumeAllEffects();
    device_->resumeAllEffects();
}

void PacedAudio::setEffectsVolume(float volume) {
    timing_->setEffectsVolume(volume);
    device_->setEffectsVolume(volume);
}

float PacedAudio::getEffectsVolume() const { return timing_->getEffectsVolume(); }
bool PacedAudio::isEffectPlaying(stage::EffectId id) const { return timing_->isEffectPlaying(id); }

size_t PacedAudio::playingEffectCount() const { return timing_->playingEffectCount(); }

void PacedAudio::onEffectFinished(stage::EffectId id, FinishCallback callback) {
    // Registered with the timing only, so the device reaching the end of a sound does not run the
    // callback.
    timing_->onEffectFinished(id, std::move(callback));
}

void PacedAudio::preloadEffect(const std::string& file) {
    timing_->preloadEffect(file);
    device_->preloadEffect(file);
}

void PacedAudio::unloadEffect(const std::string& file) {
    timing_->unloadEffect(file);
    device_->unloadEffect(file);
}

void PacedAudio::update(double seconds) {
    // The timing has to advance before the clean-up below, which asks it which effects are still
    // playing.
    timing_->update(seconds);
    device_->update(seconds);
    // Plays the timing has ended need no stopping on the device: they end there by themselves.
    std::erase_if(deviceIds_, [this](const auto& ids) { return !timing_->isEffectPlaying(ids.first); });
}

void PacedAudio::shutdown() {
    timing_->shutdown();
    device_->shutdown();
    deviceIds_.clear();
}

void PacedAudio::setPathResolver(PathResolver resolver) {
    // Copied for the first backend and moved into the second; moving it first would leave the
    // other without a usable resolver.
    timing_->setPathResolver(resolver);
    device_->setPathResolver(std::move(resolver));
}

const std::vector<stage::HeardSound>& PacedAudio::heardLog() const { return timing_->heardLog(); }
void PacedAudio::clearHeardLog() { timing_->clearHeardLog(); }
double PacedAudio::clockSeconds() const { return timing_->clockSeconds(); }

}  // namespace desktop
