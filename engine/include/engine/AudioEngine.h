#pragma once
// The engine's simple audio engine: one background-music channel and any
// number of short sound effects, with a volume for each.
//
//     auto& audio = engine::AudioEngine::getInstance();
//     audio.playBackgroundMusic("sounds/in_game.mp3", true);
//     unsigned id = audio.playEffect("sounds/tap_button.mp3");
//     audio.setEffectsVolume(0.5f);
//
// Sounds are named like every other resource ("sounds/hint.mp3") and found
// along the search paths (FileUtils); the device receives the full path. A
// name that can't be found plays nothing: one log line names it the first
// time, and the call is otherwise a no-op (playEffect returns 0).
//
// The device: the one set with setDevice(), else the audio device of the
// scene runner's backend (Director::getBackend()), looked up at each call, so
// that the engine follows the backend the application runs on. With neither,
// every call is a no-op: nothing plays, isBackgroundMusicPlaying() is false,
// playEffect() returns 0. The volumes belong to this object: they are kept
// while there is no device and applied to whichever device serves the next
// call, so a device that comes later (or a fresh one in the next test) plays
// at the volumes set before.
//
// Main thread only.

#include <string>
#include <unordered_set>

namespace engine {

class AudioDevice;

class AudioEngine {
public:
    static AudioEngine& getInstance();
    // Drops the singleton (device choice, volumes, names already reported);
    // the next getInstance() starts afresh at volume 1. For tests.
    static void destroyInstance();

    // A device of the caller's choice, which must outlive its use here: clear
    // it (null) before it goes away. Null returns to the backend's device.
    void setDevice(AudioDevice* device);
    // The device that serves calls now, or null.
    AudioDevice* device() const;

    // ---- background music ----
    void preloadBackgroundMusic(const std::string& name);
    // Starts `name` from the beginning, looped when `loop`.
    void playBackgroundMusic(const std::string& name, bool loop = false);
    // Stops the music; releaseData also frees its decoder.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Playing and not paused.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);

    // ---- sound effects ----
    // pitch 1 is the recorded pitch, pan -1 (left) .. 1 (right), gain 0..1
    // (times the effects volume). Returns the effect's id, 0 when nothing
    // plays.
    unsigned playEffect(const std::string& name, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned effectId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    // Clamped to 0..1.
    void setEffectsVolume(float volume);
    // Decodes an effect ahead of its first use / frees it.
    void preloadEffect(const std::string& name);
    void unloadEffect(const std::string& name);

private:
    AudioEngine() = default;
    // The device with this object's volumes applied, or null.
    AudioDevice* ready() const;
    // The full path of a sound, or "" (logged once per name) when missing.
    std::string resolve(const std::string& name);

    AudioDevice* explicitDevice_ = nullptr;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
