#include "utilities/AudioHelper.h"

#include <cmath>

#include "engine/AudioEngine.h"
#include "utilities/PersistentRecords.h"

namespace {
AudioHelper* g_instance = nullptr;

// Volumes live in 0..1. A stored value outside (a hand-edited file) is
// brought into range; one that isn't a number at all reads as the default.
float storedVolume(float value) {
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
    g_instance = nullptr;
    if (helper) helper->release();
}

bool AudioHelper::init() {
    m_fMusicVolume = storedVolume(PersistentRecords::getMusicVolume());
    m_fSoundVolume = storedVolume(PersistentRecords::getSoundVolume());
    auto& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(m_fMusicVolume);
    audio.setEffectsVolume(m_fSoundVolume);
    return true;
}

AudioHelper::~AudioHelper() {
    PersistentRecords::setMusicVolume(m_fMusicVolume);
    PersistentRecords::setSoundVolume(m_fSoundVolume);
}

void AudioHelper::playMusic(const std::string& path, bool loop) {
    auto& audio = engine::AudioEngine::getInstance();
    if (path == m_sCurrentMusic && audio.isBackgroundMusicPlaying()) return;
    if (path != m_sCurrentMusic) {
        m_sCurrentMusic = path;
        audio.stopBackgroundMusic();
    }
    audio.playBackgroundMusic(path, loop);
}

void AudioHelper::stopMusic() { engine::AudioEngine::getInstance().stopBackgroundMusic(false); }

void AudioHelper::playSound(const std::string& path, bool loop) {
    if (m_fSoundVolume > 0.f) engine::AudioEngine::getInstance().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void AudioHelper::changeMusicVolume(float volume) {
    if (std::isnan(volume)) return;  // not a number: keep the current volume
    volume = storedVolume(volume);
    if (volume == m_fMusicVolume) return;
    m_fMusicVolume = volume;
    engine::AudioEngine::getInstance().setBackgroundMusicVolume(volume);
    PersistentRecords::setMusicVolume(volume);
}

void AudioHelper::changeSoundVolume(float volume) {
    if (std::isnan(volume)) return;  // not a number: keep the current volume
    volume = storedVolume(volume);
    if (volume == m_fSoundVolume) return;
    m_fSoundVolume = volume;
    engine::AudioEngine::getInstance().setEffectsVolume(volume);
    PersistentRecords::setSoundVolume(volume);
}

void AudioHelper::reset() {
    m_fMusicVolume = PersistentRecords::kDefaultVolume;
    m_fSoundVolume = PersistentRecords::kDefaultVolume;
    auto& audio = engine::AudioEngine::getInstance();
    audio.setBackgroundMusicVolume(m_fMusicVolume);
    audio.setEffectsVolume(m_fSoundVolume);
}
