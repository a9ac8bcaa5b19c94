/*
 * Stands in for a sound device without making sound: calls are appended to calls_ with their
 * arguments, and a small model of the music, volumes and running effects is updated beside that
 * log. The log keeps what the caller passed, while the model keeps what would result from it, so
 * the two can differ. No time passes here, so an effect id leaves liveEffects_ through stopEffect
 * or stopAllEffects, not by playing to its end.
 */
#include "engine/headless/RecordingAudioDevice.h"

#include <algorithm>

namespace engine {

namespace {
float clampVolume(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

// Serves the calls that carry no arguments; the other fields of the entry keep AudioCall's
// defaults.
void RecordingAudioDevice::record(AudioCall::Kind kind) {
    AudioCall c;
    c.kind = kind;
    calls_.push_back(c);
}

void RecordingAudioDevice::preloadMusic(const std::string& path) {
    AudioCall c;
    c.kind = AudioCall::Kind::PreloadMusic;
    c.path = path;
    calls_.push_back(c);
}

void RecordingAudioDevice::playMusic(const std::string& path, bool loop) {
    AudioCall c;
    c.kind = AudioCall::Kind::PlayMusic;
    c.path = path;
    c.loop = loop;
    calls_.push_back(c);
    music_ = path;
    musicLoop_ = loop;
    // An empty path is logged like any other but leaves nothing playing.
    musicPlaying_ = !path.empty();
    musicPaused_ = false;
}

void RecordingAudioDevice::stopMusic(bool releaseData) {
    AudioCall c;
    c.kind = AudioCall::Kind::StopMusic;
    c.releaseData = releaseData;
    calls_.push_back(c);
    musicPlaying_ = false;
    musicPaused_ = false;
}

void RecordingAudioDevice::pauseMusic() {
    record(AudioCall::Kind::PauseMusic);
    // With no music playing the call is logged but the flag stays false, so paused always implies
    // playing here.
    if (musicPlaying_) musicPaused_ = true;
}

void RecordingAudioDevice::resumeMusic() {
    record(AudioCall::Kind::ResumeMusic);
    musicPaused_ = false;
}

void RecordingAudioDevice::setMusicVolume(float volume) {
    AudioCall c;
    c.kind = AudioCall::Kind::SetMusicVolume;
    c.volume = volume;
    calls_.push_back(c);
    // The log entry above holds the raw value: 1.5 is logged as 1.5 and remembered as 1.
    musicVolume_ = clampVolume(volume);
}

void RecordingAudioDevice::preloadEffect(const std::string& path) {
    AudioCall c;
    c.kind = AudioCall::Kind::PreloadEffect;
    c.path = path;
    calls_.push_back(c);
}

void RecordingAudioDevice::unloadEffect(const std::string& path) {
    AudioCall c;
    c.kind = AudioCall::Kind::UnloadEffect;
    c.path = path;
    calls_.push_back(c);
}

unsigned RecordingAudioDevice::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    AudioCall c;
    c.kind = AudioCall::Kind::PlayEffect;
    c.path = path;
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    // An empty path gets id 0 and uses up no number. The id must be set before the push, because
    // calls_ stores a copy.
    c.effectId = path.empty() ? 0 : nextEffect_++;
    calls_.push_back(c);
    if (c.effectId) liveEffects_.push_back(c.effectId);
    return c.effectId;
}

void RecordingAudioDevice::stopEffect(unsigned id) {
    AudioCall c;
    c.kind = AudioCall::Kind::StopEffect;
    c.effectId = id;
    calls_.push_back(c);
    // An id that is not in the list changes nothing here, though the call is still logged.
    liveEffects_.erase(std::remove(liveEffects_.begin(), liveEffects_.end(), id), liveEffects_.end());
}

void RecordingAudioDevice::pauseAllEffects() {
    record(AudioCall::Kind::PauseAllEffects);
    effectsPaused_ = true;
}

void RecordingAudioDevice::resumeAllEffects() {
    record(AudioCall::Kind::ResumeAllEffects);
    effectsPaused_ = false;
}

void RecordingAudioDevice::stopAllEffects() {
    record(AudioCall::Kind::StopAllEffects);
    liveEffects_.clear();
    // Stopping everything also ends the pause, whereas stopEffect leaves the flag alone even when
    // it removes the last effect.
    effectsPaused_ = false;
}

void RecordingAudioDevice::setEffectsVolume(float volume) {
    AudioCall c;
    c.kind = AudioCall::Kind::SetEffectsVolume;
    c.volume = volume;
    calls_.push_back(c);
    effectsVolume_ = clampVolume(volume);
}

size_t RecordingAudioDevice::count(AudioCall::Kind kind) const {
    return size_t(std::count_if(calls_.begin(), calls_.end(), [kind](const AudioCall& c) { return c.kind == kind; }));
}

// Rebuilds the list from the log, in call order and with repeats; plays of an empty path are
// included.
std::vector<std::string> RecordingAudioDevice::effectsPlayed() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == AudioCall::Kind::PlayEffect) out.push_back(c.path);
    return out;
}

}  // namespace engine
