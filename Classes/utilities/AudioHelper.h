#pragma once
// The game's one front for music and sound effects, and the keeper of the two
// volumes the player sets (stored in the XML settings store under
// "key_music_volume" and "key_sound_volume", default 0.8).
//
//     AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
//     AudioHelper::getInstance()->playMusic("sounds/in_game.mp3", true);
//     AudioHelper::getInstance()->changeMusicVolume(slider->getValue());
//
// It plays through engine::AudioEngine. Going to the background and coming
// back (music paused and resumed, effects stopped) is the application
// object's business.

#include <string>

#include "engine/Object.h"

class AudioHelper : public engine::Object {
public:
    // The singleton, made on first use: reads the stored volumes and applies
    // them to the audio engine.
    static AudioHelper* getInstance();
    // Stores both volumes and drops the singleton; a later getInstance()
    // makes a new one.
    static void destroy();

    // Nothing happens when `path` is the current music and music is playing.
    // Otherwise a new path becomes the current music (stopping what plays)
    // and the engine starts it, looped when `loop`. The music volume is not
    // consulted: at volume 0 the music plays silently.
    void playMusic(const std::string& path, bool loop);
    // Stops the music; the current music is kept, so playMusic of the same
    // path starts it again from the beginning.
    void stopMusic();
    // Plays an effect (pitch 1, pan 0, gain 1) when the sound volume is above
    // 0; otherwise nothing is played or loaded.
    void playSound(const std::string& path, bool loop = false);

    // Each does nothing when the value is the current one; otherwise it sets
    // the engine's volume and stores the value. Values are kept in 0..1
    // (clamped); a value that is not a number is ignored.
    void changeMusicVolume(float volume);
    void changeSoundVolume(float volume);
    float getMusicVolume() const { return musicVolume_; }
    float getSoundVolume() const { return soundVolume_; }
    const std::string& getCurrentMusic() const { return currentMusic_; }

    // Both volumes back to 0.8 and applied to the engine; nothing is stored
    // (used right after the settings store was deleted).
    void reset();

    ~AudioHelper() override;

private:
    AudioHelper() = default;
    bool init();

    float musicVolume_ = 0.f;
    float soundVolume_ = 0.f;
    std::string currentMusic_;
};
