#pragma once
// Music and sound effects on SDL2_mixer.
//
// Music streams from its file through the mixer's music channel. The mixer
// tries its MP3 decoders in the order mpg123, then its built-in one; mpg123
// trims the encoder's delay and padding as the LAME/Xing header gives them, so
// a looped MP3 joins without a gap (the file must carry that header, as lame
// writes by default). OGG and WAV play too. Effects (any of those formats) are
// decoded whole into chunks, cached by path; a pitch other than 1 plays a
// resampled copy of the chunk (linear interpolation), cached by (path, pitch).
// The mixer runs at 44.1 kHz, 16-bit stereo; SDL converts for the device.
//
// When no sound device can be opened, one line is logged and every call
// becomes a no-op (volumes are still remembered; playEffect returns 0). The
// mixer is one per process: keep one device open at a time.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/AudioDevice.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class Sdl2AudioDevice final : public AudioDevice {
public:
    // Opens the default sound device (enabled == false: stays closed, silently).
    explicit Sdl2AudioDevice(bool enabled = true);
    ~Sdl2AudioDevice() override;

    Sdl2AudioDevice(const Sdl2AudioDevice&) = delete;
    Sdl2AudioDevice& operator=(const Sdl2AudioDevice&) = delete;

    bool isOpen() const { return open_; }

    void preloadMusic(const std::string& path) override;
    // Starts `path` from the beginning (looped forever when `loop`).
    void playMusic(const std::string& path, bool loop) override;
    // Stops the music; releaseData also frees the decoder of the current track.
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    // True while music plays and is not paused.
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;  // 0..1 -> mixer 0..128
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    // Frees the chunk of `path` and its pitched copies (stopping them).
    void unloadEffect(const std::string& path) override;
    // pitch: 0.5..2 (clamped, in steps of 0.01; 1 plays the original chunk);
    // pan: -1 (left) .. 1 (right); gain: 0..1, times the effects volume.
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;  // 0..1
    float effectsVolume() const override { return effectsVolume_; }

    // The mixer channel an effect plays on, or -1 once it has finished.
    int channelOf(unsigned effectId) const;
    // Chunks held: originals and pitched copies.
    size_t cachedChunkCount() const { return chunks_.size(); }
    size_t cachedPitchCopyCount() const;

    static constexpr float kMinPitch = 0.5f;
    static constexpr float kMaxPitch = 2.0f;

private:
    using ChunkKey = std::pair<std::string, int>;  // path, pitch in hundredths
    struct CachedChunk {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> samples;  // owned samples of a pitched copy
    };
    Mix_Chunk* chunk(const std::string& path, int pitchHundredths);
    _Mix_Music* music(const std::string& path);
    int freeChannel();
    void logFailureOnce(const std::string& path, const char* what);

    bool open_ = false;
    bool initialisedSdl_ = false;
    int frequency_ = 0;
    uint16_t format_ = 0;
    int channels_ = 0;

    std::unordered_map<std::string, _Mix_Music*> music_;
    std::string currentMusic_;
    float musicVolume_ = 1.f;

    std::map<ChunkKey, CachedChunk> chunks_;
    struct Voice {
        unsigned id = 0;
        float gain = 1.f;
    };
    std::vector<Voice> voices_;  // by mixer channel
    unsigned nextEffectId_ = 1;
    float effectsVolume_ = 1.f;

    std::unordered_set<std::string> failed_;  // paths whose failure was logged
};

}  // namespace engine
