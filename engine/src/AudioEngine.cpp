/*
 * Plays music and effects by file name on an AudioDevice: the one set explicitly or else that of
 * the director's backend. Play, stop, pause and preload calls fetch it through ready(), which
 * first brings its volumes in line, and resolve() turns names into paths. The volumes are kept
 * here, so they outlast a change of device and can be set before there is one. Without a device or
 * a file nothing is played.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <memory>

#include "engine/AudioDevice.h"
#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
// A pointer rather than a static engine: destroyInstance() can then delete it, and the next
// getInstance() builds a new one with fresh volumes and a fresh list of missing names.
std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

float clampVolume(float v) {
    if (!(v >= 0.f)) return 0.f;  // NaN too
    return std::min(v, 1.f);
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    auto& s = slot();
    if (!s) s.reset(new AudioEngine());
    return *s;
}

void AudioEngine::destroyInstance() { slot().reset(); }

// The device is not owned and must stay alive while it is set here. Null goes back to the
// backend's device.
void AudioEngine::setDevice(AudioDevice* device) { explicitDevice_ = device; }

AudioDevice* AudioEngine::device() const {
    if (explicitDevice_) return explicitDevice_;
    // No director, or a director without a backend, simply means no device.
    Director* director = Director::instanceIfAny();
    Backend* backend = director ? director->getBackend() : nullptr;
    return backend ? &backend->audioDevice() : nullptr;
}

AudioDevice* AudioEngine::ready() const {
    AudioDevice* d = device();
    if (!d) return nullptr;
    // The volumes are ours: a device that disagrees (a new one, or one that
    // somebody else turned) is brought in line before it plays.
    if (d->musicVolume() != musicVolume_) d->setMusicVolume(musicVolume_);
    if (d->effectsVolume() != effectsVolume_) d->setEffectsVolume(effectsVolume_);
    return d;
}

std::string AudioEngine::resolve(const std::string& name) {
    std::string path = name.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(name);
    // insert() reports true only for a name not seen before, so a missing sound that is asked for
    // every frame is logged once. The lookup itself is done again each time, so a file that turns
    // up later is still found.
    if (path.empty() && reportedMissing_.insert(name).second)
        logLine("engine", "AudioEngine: no sound file '%s' along the search paths", name.c_str());
    return path;
}

// ---- background music ----

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    AudioDevice* d = ready();
    if (!d) return;
    std::string path = resolve(name);
    if (!path.empty()) d->preloadMusic(path);
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    AudioDevice* d = ready();
    if (!d) return;
    std::string path = resolve(name);
    if (!path.empty()) d->playMusic(path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (AudioDevice* d = ready()) d->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    if (AudioDevice* d = ready()) d->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (AudioDevice* d = ready()) d->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    // Asks device() and not ready(), so that a mere question leaves the device's volumes alone.
    AudioDevice* d = device();
    return d && d->isMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    // With no device yet, the stored volume is passed on by ready() later.
    if (AudioDevice* d = device()) d->setMusicVolume(musicVolume_);
}

// ---- sound effects ----

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    AudioDevice* d = ready();
    if (!d) return 0;
    std::string path = resolve(name);
    // 0 means that no effect was started; stopEffect() ignores it, so callers can hand the result
    // back unchecked.
    return path.empty() ? 0 : d->playEffect(path, loop, pitch, pan, gain);
}

void AudioEngine::stopEffect(unsigned effectId) {
    if (effectId == 0) return;
    if (AudioDevice* d = ready()) d->stopEffect(effectId);
}

void AudioEngine::pauseAllEffects() {
    if (AudioDevice* d = ready()) d->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    if (AudioDevice* d = ready()) d->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    if (AudioDevice* d = ready()) d->stopAllEffects();
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (AudioDevice* d = device()) d->setEffectsVolume(effectsVolume_);
}

void AudioEngine::preloadEffect(const std::string& name) {
    AudioDevice* d = ready();
    if (!d) return;
    std::string path = resolve(name);
    if (!path.empty()) d->preloadEffect(path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    AudioDevice* d = ready();
    if (!d) return;
    // Nothing was loaded under a name that can't be found: no log line here.
    std::string path = name.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(name);
    if (!path.empty()) d->unloadEffect(path);
}

}  // namespace engine
