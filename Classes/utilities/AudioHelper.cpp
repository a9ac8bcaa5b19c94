/*
 * Keeps the two volumes in memory and passes them to the audio engine and the stored records. The
 * singleton reads the records when it is made, each real change is applied and stored at once, and
 * the destructor writes both values a last time. Music is tracked by path, so asking again for the
 * piece that is playing does not restart it.
 */
#include "utilities/AudioHelper.h"

#include <cmath>

#include "engine/AudioEngine.h"
#include "utilities/PersistentRecords.h"

namespace {
AudioHelper* g_instance = nullptr;

// Volumes live in 0..1. A stored value outside (a hand-edited file) is
// brought into range; one that isn't a number at all reads as the default.
float storedVolume(float value) {
    // Comparisons with a NaN are false, so it would slip through the clamp below. Otherwise 1.7
    // becomes 1 and -0.2 becomes 0.
    if (std::isnan(value)) return PersistentRecords::kDefaultVolume;
    return value < 0.f ? 0.f : value > 1.f ? 1.f : value;
}
}  // namespace

AudioHelper* AudioHelper::getInstance() {
    if (!g_instance) {
        auto* helper = new AudioHelper();
        if (!helper->init()) {
            helper->release();
            return nullptr;
        }
        g_instance = helper;  // the singleton keeps the first count
    }
    return g_instance;
}

void AudioHelper::destroy() {
    AudioHelper* helper = g_instance;
    // Cleared before the release, so the global never points at a destroyed helper.
    g_instance = nullptr;
    if (helper) helper->release();
}

bool AudioHelper::init() {
    musicVolume_ = storedVolume(PersistentRecords::getMusicVolume());
    soundVolume_ = storedVolume(PersistentRecords::getSoundVolume());
    auto& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(musicVolume_);
    audio.setEffectsVolume(soundVolume_);
    return true;
}

AudioHelper::~AudioHelper() {
    PersistentRecords::setMusicVolume(musicVolume_);
    PersistentRecords::setSoundVolume(soundVolume_);
}

void AudioHelper::playMusic(const std::string& path, bool loop) {
    auto& audio = engine::AudioEngine::getInstance();
    if (path == currentMusic_ && audio.isBackgroundMusicPlaying()) return;
    // The same path with music stopped skips this block and is just started again.
    if (path != currentMusic_) {
        currentMusic_ = path;
        audio.stopBackgroundMusic();
    }
    audio.playBackgroundMusic(path, loop);
}

void AudioHelper::stopMusic() { engine::AudioEngine::getInstance().stopBackgroundMusic(false); }

void AudioHelper::playSound(const std::string& path, bool loop) {
    if (soundVolume_ > 0.f) engine::AudioEngine::getInstance().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void AudioHelper::changeMusicVolume(float volume) {
    if (std::isnan(volume)) return;  // not a number: keep the current volume
    volume = storedVolume(volume);
    // Compared after clamping: at volume 1 a request for 1.5 changes nothing and writes nothing.
    if (volume == musicVolume_) return;
    musicVolume_ = volume;
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    PersistentRecords::setMusicVolume(volume);
}

void AudioHelper::changeSoundVolume(float volume) {
    if (std::isnan(volume)) return;  // not a number: keep the current volume
    volume = storedVolume(volume);
    if (volume == soundVolume_) return;
    soundVolume_ = volume;
    engine::AudioEngine::getInstance().setEffectsVolume(volume);
    PersistentRecords::setSoundVolume(volume);
}

void AudioHelper::reset() {
    // The defaults reach the records only with a later change or when the helper is destroyed. The
    // current music path is kept.
    musicVolume_ = PersistentRecords::kDefaultVolume;
    soundVolume_ = PersistentRecords::kDefaultVolume;
    auto& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(musicVolume_);
    audio.setEffectsVolume(soundVolume_);
}
