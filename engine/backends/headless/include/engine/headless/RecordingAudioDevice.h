#pragma once
// An audio device that plays nothing and remembers everything: every call in
// order, and the state a real device would be in (current music, playing or
// paused, volumes, live effects).

#include <string>
#include <vector>

#include "engine/AudioDevice.h"

namespace engine {

struct AudioCall {
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        SetMusicVolume,
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        SetEffectsVolume,
    };
    Kind kind = Kind::PlayMusic;
    std::string path;
    bool loop = false;
    float pitch = 1, pan = 0, gain = 1;
    float volume = 0;          // volume calls
    unsigned effectId = 0;     // PlayEffect (the id handed out), StopEffect
    bool releaseData = false;  // StopMusic
};

class RecordingAudioDevice : public AudioDevice {
public:
    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    // Playing and not paused.
    bool isMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }

    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    size_t count(AudioCall::Kind kind) const;
    // Paths of every PlayEffect call, in order.
    std::vector<std::string> effectsPlayed() const;
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPlaying_ && musicPaused_; }
    bool effectsPaused() const { return effectsPaused_; }
    // Effects started and not stopped (looping ones stay; one-shots too, as
    // the recorder has no notion of their length).
    size_t liveEffectCount() const { return liveEffects_.size(); }

private:
    void record(AudioCall::Kind kind);
    std::vector<AudioCall> calls_;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    bool effectsPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
    unsigned nextEffect_ = 1;
    std::vector<unsigned> liveEffects_;
};

}  // namespace engine
