/*
 * Plays music and effects through SDL_mixer, loading files on first use and keeping them in music_
 * and chunks_ until they are released. An effect goes from path and pitch to a cached chunk, then
 * to a free mixer channel, whose slot in voices_ records the effect's id and gain. Later calls
 * find the channel again through that id, so voices_ must stay as long as the mixer's channel
 * list. Methods that reach the mixer depend on open_, which the constructor sets once the device
 * has opened.
 */
#include "engine/sdl2/Sdl2AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannelsAtStart = 16;
constexpr int kMaxChannels = 128;

// Infinity and NaN count as silence; std::clamp would let NaN through to the rounding in
// mixerVolume.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }
int mixerVolume(float v) { return int(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

// Whole hundredths give the cache an exact key: 1.234 becomes 123, 3.0 is clamped to 200, and a
// non-finite pitch becomes 100, the original.
int pitchHundredths(float pitch) {
    if (!std::isfinite(pitch)) return 100;
    return int(std::lround(std::clamp(pitch, Sdl2AudioDevice::kMinPitch, Sdl2AudioDevice::kMaxPitch) * 100.f));
}

}  // namespace

Sdl2AudioDevice::Sdl2AudioDevice(bool enabled) {
    if (!enabled) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine("sdl2", "No sound: SDL audio can't start (%s); carrying on silently", SDL_GetError());
        return;
    }
    initialisedSdl_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // The mixer works in exactly this format; SDL converts for the device.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        logLine("sdl2", "No sound: the sound device can't be opened (%s); carrying on silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // The subsystem was already released above, so the destructor must not release it a second
        // time.
        initialisedSdl_ = false;
        return;
    }
    open_ = true;
    Mix_QuerySpec(&frequency_, &format_, &channels_);
    // Sized by the count the mixer reports, since the index in voices_ is the channel number.
    voices_.resize(size_t(Mix_AllocateChannels(kChannelsAtStart)));
    Mix_VolumeMusic(mixerVolume(musicVolume_));

    std::string decoders;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) {
        if (!decoders.empty()) decoders += ", ";
        decoders += Mix_GetMusicDecoder(i);
    }
    logLine("sdl2", "Sound: %d Hz, %d channels, %s; music decoders: %s", frequency_, channels_,
            SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", decoders.c_str());
    if (!Mix_HasMusicDecoder("MPG123"))
        logLine("sdl2", "MP3 music has no mpg123 decoder here: a looped MP3 may leave a gap at the loop point");
}

Sdl2AudioDevice::~Sdl2AudioDevice() {
    if (open_) {
        // Playback stops before the data is freed, and the data is freed before the mixer closes.
        // Clearing chunks_ afterwards releases the sample buffers of the pitched copies, which
        // Mix_FreeChunk leaves to their owner.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
        chunks_.clear();
        for (auto& [path, music] : music_) Mix_FreeMusic(music);
        music_.clear();
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (initialisedSdl_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Sdl2AudioDevice::logFailureOnce(const std::string& path, const char* what) {
    // The kind is part of the key, so one path can be reported once as music and once as an
    // effect.
    if (failed_.insert(what + path).second) logLine("sdl2", "Can't load %s %s: %s", what, path.c_str(), Mix_GetError());
}

// ----- music -----

Mix_Music* Sdl2AudioDevice::music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    // A failure is not cached: the next call tries the file again, but without another log line.
    if (!music) {
        logFailureOnce(path, "music");
        return nullptr;
    }
    music_[path] = music;
    return music;
}

void Sdl2AudioDevice::preloadMusic(const std::string& path) {
    if (open_) music(path);
}

void Sdl2AudioDevice::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    Mix_Music* m = music(path);
    if (!m) return;
    currentMusic_ = path;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // For music the count is the number of plays, so 1 means once; Mix_PlayChannel counts repeats
    // instead and takes 0 for once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0) logLine("sdl2", "Can't play music %s: %s", path.c_str(), Mix_GetError());
}

void Sdl2AudioDevice::stopMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    if (!releaseData) return;
    // Only the track last started is freed; other preloaded tracks stay cached.
    auto it = music_.find(currentMusic_);
    if (it != music_.end()) {
        Mix_FreeMusic(it->second);
        music_.erase(it);
    }
    currentMusic_.clear();
}

void Sdl2AudioDevice::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void Sdl2AudioDevice::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

// The mixer still reports paused music as playing, hence the second test.
bool Sdl2AudioDevice::isMusicPlaying() const { return open_ && Mix_PlayingMusic() && !Mix_PausedMusic(); }

void Sdl2AudioDevice::setMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

// ----- effects -----

Mix_Chunk* Sdl2AudioDevice::chunk(const std::string& path, int pitch) {
    // The returned chunk stays owned by chunks_ and is valid until unloadEffect or the destructor
    // frees it.
    auto it = chunks_.find({path, pitch});
    if (it != chunks_.end()) return it->second.chunk;
    if (pitch == 100) {
        Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
        if (!loaded) {
            logFailureOnce(path, "sound effect");
            return nullptr;
        }
        chunks_[{path, 100}].chunk = loaded;
        return loaded;
    }
    // Recurses one level at most, as pitch 100 is handled above. This also caches the original
    // beside the copy.
    Mix_Chunk* original = chunk(path, 100);
    if (!original) return nullptr;

    // Played faster or slower: read the samples `pitch` times as fast, with
    // linear interpolation between neighbours. The mixer works in signed
    // 16-bit samples (opened so), interleaved by channel.
    if (format_ != AUDIO_S16SYS || channels_ <= 0) {
        logLine("sdl2", "Can't change the pitch of %s: the mixer's format is not 16-bit", path.c_str());
        return original;
    }
    const size_t channels = size_t(channels_);
    // alen is in bytes and a sample takes two, so 400 bytes of stereo are 100 frames.
    const size_t inFrames = original->alen / (2 * channels);
    if (inFrames == 0) return original;
    const double step = pitch / 100.0;
    // Keeps the last read position inside the input: 100 frames at pitch 200 give 99 / 2 = 49,
    // plus 1 = 50 frames, the last read at 98. At pitch 50 they give 199 frames, the last read at
    // 99.
    const size_t outFrames = size_t(double(inFrames - 1) / step) + 1;
    CachedChunk copy;
    copy.samples.resize(outFrames * channels * 2);
    const auto* in = reinterpret_cast<const int16_t*>(original->abuf);
    auto* out = reinterpret_cast<int16_t*>(copy.samples.data());
    for (size_t i = 0; i < outFrames; ++i) {
        const double t = double(i) * step;
        const size_t j = std::min(size_t(t), inFrames - 1);
        // On the final frame there is no right neighbour, so it is blended with itself.
        const size_t k = std::min(j + 1, inFrames - 1);
        const double f = t - double(j);
        for (size_t c = 0; c < channels; ++c) {
            const double v = in[j * channels + c] * (1 - f) + in[k * channels + c] * f;
            // A blend of two 16-bit samples lies between them, so the cast can't overflow.
            out[i * channels + c] = int16_t(std::lround(v));
        }
    }
    // The chunk points into copy.samples instead of copying it, so the buffer must outlive the
    // chunk and not be resized.
    copy.chunk = Mix_QuickLoad_RAW(copy.samples.data(), uint32_t(copy.samples.size()));
    if (!copy.chunk) {
        logLine("sdl2", "Can't change the pitch of %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    Mix_Chunk* made = copy.chunk;
    chunks_[{path, pitch}] = std::move(copy);  // the vector's buffer moves along, unchanged
    return made;
}

size_t Sdl2AudioDevice::cachedPitchCopyCount() const {
    return size_t(std::count_if(chunks_.begin(), chunks_.end(), [](const auto& c) { return c.first.second != 100; }));
}

void Sdl2AudioDevice::preloadEffect(const std::string& path) {
    if (open_) chunk(path, 100);
}

void Sdl2AudioDevice::unloadEffect(const std::string& path) {
    // Keys sort by path, then pitch, and pitches are at least 50, so this lands on the path's
    // first entry. Each chunk is freed before its entry is erased, because the erase destroys
    // samples a channel may still be reading.
    auto it = chunks_.lower_bound({path, 0});
    while (it != chunks_.end() && it->first.first == path) {
        Mix_FreeChunk(it->second.chunk);  // stops the channels that play it
        it = chunks_.erase(it);
    }
}

int Sdl2AudioDevice::freeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel >= 0) return channel;
    const int count = int(voices_.size());
    if (count >= kMaxChannels) return -1;
    // Doubles the channels from 16 through 32 and 64 to 128; beyond that the caller gets -1 until
    // one falls free.
    voices_.resize(size_t(Mix_AllocateChannels(std::min(kMaxChannels, std::max(1, count * 2)))));
    return Mix_GroupAvailable(-1);
}

unsigned Sdl2AudioDevice::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!open_) return 0;
    Mix_Chunk* c = chunk(path, pitchHundredths(pitch));
    if (!c) return 0;
    const int channel = freeChannel();
    if (channel < 0 || size_t(channel) >= voices_.size()) {
        logLine("sdl2", "Can't play %s: all %zu sound channels are busy", path.c_str(), voices_.size());
        return 0;
    }
    // Panning stays on a channel until replaced, so every effect sets its own.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
    // The side panned away from is turned down and the other stays full: pan 0.5 gives left 128,
    // right 255.
    Mix_SetPanning(channel, uint8_t(std::lround(255 * std::min(1.f, 1.f - p))),
                   uint8_t(std::lround(255 * std::min(1.f, 1.f + p))));
    const float g = clampVolume(gain);
    Mix_Volume(channel, mixerVolume(g * effectsVolume_));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) {
        logLine("sdl2", "Can't play %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    const unsigned id = nextEffectId_++;
    // Skips 0 on wrap-around, since 0 means that nothing was played.
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    // Overwrites the channel's previous id, so a finished effect's id no longer leads to it. The
    // gain is stored without the effects volume, for setEffectsVolume to use.
    voices_[size_t(channel)] = {id, g};
    return id;
}

int Sdl2AudioDevice::channelOf(unsigned effectId) const {
    if (!open_ || effectId == 0) return -1;
    // Slots are not cleared when a sound ends, so a matching id still has to be checked against
    // the mixer.
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (voices_[ch].id == effectId) return Mix_Playing(int(ch)) ? int(ch) : -1;
    return -1;
}

void Sdl2AudioDevice::stopEffect(unsigned id) {
    // Going through channelOf keeps an old id from halting a newer effect on the same channel.
    const int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void Sdl2AudioDevice::pauseAllEffects() {
    if (!open_) return;
    // The mixer marks a paused channel with the time of pausing, and takes
    // time 0 for "not paused": in the first millisecond after SDL started, a
    // pause would not hold.
    if (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_Pause(-1);
}

void Sdl2AudioDevice::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void Sdl2AudioDevice::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

void Sdl2AudioDevice::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!open_) return;
    // Recomputes from the stored gain, so repeated changes don't add up: gain 0.5 at effects
    // volume 0.5 gives 32 of 128. Idle channels are skipped because playEffect sets the volume
    // when it starts one.
    for (size_t ch = 0; ch < voices_.size(); ++ch)
        if (Mix_Playing(int(ch))) Mix_Volume(int(ch), mixerVolume(voices_[ch].gain * effectsVolume_));
}

}  // namespace engine
