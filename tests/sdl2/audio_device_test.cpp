// The SDL2_mixer audio device on SDL's "dummy" sound driver (a real driver
// that throws the output away), with sound files made by the tests.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl2/Sdl2AudioDevice.h"

namespace {

namespace fs = std::filesystem;
using engine::Sdl2AudioDevice;

// Writes the low byte first, as WAV files require, whatever the byte order of the machine.
void put16(std::ofstream& out, uint16_t v) {
    const char b[2] = {char(v & 0xff), char(v >> 8)};
    out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

// A 16-bit PCM WAV of a sine wave.
void writeSineWav(const fs::path& path, int rate, int channels, int frames, double frequency, double amplitude) {
    std::ofstream out(path, std::ios::binary);
    // Two bytes per sample: one second of 44100 Hz stereo is 44100 * 2 * 2 = 176400 bytes.
    const uint32_t dataBytes = uint32_t(frames * channels * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header. It counts 4 bytes for "WAVE", 24 for the
    // format chunk, 8 for the header of the data chunk, and the data.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, uint16_t(channels));
    put32(out, uint32_t(rate));
    put32(out, uint32_t(rate * channels * 2));
    put16(out, uint16_t(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int i = 0; i < frames; ++i) {
        // An amplitude of 0.5 peaks at 16384, and values up to 1 stay within 16 bits. All channels
        // get the same sample.
        const auto s = int16_t(std::lround(amplitude * 32767 * std::sin(2 * M_PI * frequency * i / rate)));
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(s));
    }
}

// The shell returns 0 only if it finds the program. The MP3 tests are skipped without it.
bool haveLame() { return std::system("command -v lame >/dev/null 2>&1") == 0; }

// Encodes a WAV as MP3 with lame (which writes the header that holds the
// encoder's delay and padding).
bool encodeMp3(const fs::path& wav, const fs::path& mp3) {
    const std::string command = "lame --quiet '" + wav.string() + "' '" + mp3.string() + "'";
    return std::system(command.c_str()) == 0 && fs::exists(mp3);
}

// Each test gets an open device and a one-second beep in a directory of its process.
class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver that is already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The process ID keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("sdl2_audio_test_" + std::to_string(getpid()));
        fs::create_directories(dir);
        wav = (dir / "beep.wav").string();
        writeSineWav(wav, 44100, 2, 44100, 440, 0.5);  // one second
        device = std::make_unique<Sdl2AudioDevice>();
        ASSERT_TRUE(device->isOpen()) << "the dummy sound driver should open";
    }
    void TearDown() override {
        // The device goes first, because music may still be read from a file in the directory.
        device.reset();
        std::error_code ignored;
        // The overload with an error code doesn't throw, so a file that can't be removed won't
        // fail the test.
        fs::remove_all(dir, ignored);
    }

    fs::path dir;
    std::string wav;
    std::unique_ptr<Sdl2AudioDevice> device;
};

TEST_F(AudioDevice, PlaysEffectsWithGainTimesTheEffectsVolume) {
    device->setEffectsVolume(0.5f);
    const unsigned id = device->playEffect(wav, false, 1.0f, 0.0f, 0.5f);
    ASSERT_NE(id, 0u);
    // The ID names one playback, and the device maps it to a mixer channel. channelOf gives -1
    // once that playback has been stopped.
    const int channel = device->channelOf(id);
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Mix_Playing(channel));
    // A volume of -1 only asks the mixer for the value and leaves it unchanged.
    EXPECT_EQ(Mix_Volume(channel, -1), 32);  // 0.5 * 0.5 * 128

    device->setEffectsVolume(1.0f);  // reaches effects already playing
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    EXPECT_FLOAT_EQ(device->effectsVolume(), 1.0f);

    device->pauseAllEffects();
    EXPECT_TRUE(Mix_Paused(channel));
    device->resumeAllEffects();
    EXPECT_FALSE(Mix_Paused(channel));

    device->stopEffect(id);
    EXPECT_EQ(device->channelOf(id), -1);
    EXPECT_FALSE(Mix_Playing(channel));
    EXPECT_EQ(device->cachedChunkCount(), 1u);  // the chunk stays cached for the next play
}

TEST_F(AudioDevice, AStaleEffectIdStopsNothing) {
    const unsigned first = device->playEffect(wav, false, 1, 0, 1);
    device->stopEffect(first);
    // Looped, so that it can't end by itself before the check that it is still playing.
    const unsigned second = device->playEffect(wav, true, 1, -1, 1);  // likely on the same channel
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, first);
    device->stopEffect(first);
    EXPECT_GE(device->channelOf(second), 0);
    device->stopAllEffects();
    EXPECT_EQ(device->channelOf(second), -1);
}

TEST_F(AudioDevice, ManyEffectsAtOnceGetChannelsOfTheirOwn) {
    std::vector<int> channels;
    // SDL_mixer starts with 8 channels, so 40 effects make the device provide more. They loop so
    // that none ends and frees its channel for another.
    for (int i = 0; i < 40; ++i) {
        const unsigned id = device->playEffect(wav, true, 1, 0, 1);
        ASSERT_NE(id, 0u) << i;
        channels.push_back(device->channelOf(id));
    }
    std::sort(channels.begin(), channels.end());
    // After sorting, equal channels would stand side by side.
    EXPECT_EQ(std::adjacent_find(channels.begin(), channels.end()), channels.end());
}

TEST_F(AudioDevice, PitchedCopiesAreResampledAndCached) {
    const unsigned original = device->playEffect(wav, false, 1.0f, 0, 1);
    ASSERT_NE(original, 0u);
    const Uint32 originalBytes = Mix_GetChunk(device->channelOf(original))->alen;
    // The chunk is in the mixer's output format, 16-bit stereo with 4 bytes per frame.
    EXPECT_EQ(originalBytes, 44100u * 4);
    EXPECT_EQ(device->cachedPitchCopyCount(), 0u);

    // The order of the rows matters, since the copies add up from one to the next. A pitch of 1.5
    // shortens the sound to two thirds, about 29400 frames. NaN plays the original and adds no
    // copy.
    struct Case {
        float pitch;
        size_t copies;  // pitched copies cached afterwards
        double ratio;   // length of what plays, against the original
    } cases[] = {
        {1.5f, 1, 1 / 1.5},      {1.5f, 1, 1 / 1.5},  // the second time from the cache
        {1.001f, 1, 1.0},                             // rounds to 1: the original
        {0.75f, 2, 1 / 0.75},    {10.f, 3, 0.5},      // clamped to 2
        {0.0f, 4, 2.0},                               // clamped to 0.5
        {std::nanf(""), 4, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        const unsigned id = device->playEffect(wav, false, c.pitch, 0, 1);
        ASSERT_NE(id, 0u);
        const Mix_Chunk* chunk = Mix_GetChunk(device->channelOf(id));
        ASSERT_NE(chunk, nullptr);
        // The tolerance of one percent leaves room for rounding to whole frames.
        EXPECT_NEAR(double(chunk->alen) / originalBytes, c.ratio, 0.01);
        EXPECT_EQ(chunk->alen % 4, 0u);  // whole stereo frames
        EXPECT_EQ(device->cachedPitchCopyCount(), c.copies);
    }
    device->unloadEffect(wav);
    EXPECT_EQ(device->cachedChunkCount(), 0u);
}

TEST_F(AudioDevice, VolumesMapOntoTheMixer) {
    // Out-of-range volumes are clamped and NaN becomes 0. The mixer's scale ends at 128 and
    // fractions are dropped: 0.8 * 128 = 102.4 gives 102.
    struct Case {
        float volume;
        float stored;
        int mixer;
    } cases[] = {{0.f, 0.f, 0},    {0.5f, 0.5f, 64}, {0.8f, 0.8f, 102},      {1.f, 1.f, 128},
                 {1.5f, 1.f, 128}, {-1.f, 0.f, 0},   {std::nanf(""), 0.f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        device->setMusicVolume(c.volume);
        EXPECT_FLOAT_EQ(device->musicVolume(), c.stored);
        EXPECT_EQ(Mix_VolumeMusic(-1), c.mixer);
        device->setEffectsVolume(c.volume);
        EXPECT_FLOAT_EQ(device->effectsVolume(), c.stored);
        // With a gain of 1 the channel's volume shows the effects volume alone.
        const unsigned id = device->playEffect(wav, false, 1, 0, 1);
        ASSERT_NE(id, 0u);
        EXPECT_EQ(Mix_Volume(device->channelOf(id), -1), c.mixer);
        device->stopAllEffects();
    }
}

TEST_F(AudioDevice, MusicPlaysPausesResumesAndStops) {
    EXPECT_FALSE(device->isMusicPlaying());
    device->preloadMusic(wav);
    device->playMusic(wav, true);
    EXPECT_TRUE(device->isMusicPlaying());
    device->pauseMusic();
    // Paused music counts as not playing here, whereas SDL_mixer's own Mix_PlayingMusic still
    // reports it as playing.
    EXPECT_FALSE(device->isMusicPlaying());
    device->resumeMusic();
    EXPECT_TRUE(device->isMusicPlaying());
    device->stopMusic(false);
    EXPECT_FALSE(device->isMusicPlaying());
    device->playMusic(wav, false);
    EXPECT_TRUE(device->isMusicPlaying());
    // The argument true also releases the music, while the false above only stops it.
    device->stopMusic(true);
    EXPECT_FALSE(device->isMusicPlaying());
    device->playMusic(wav, true);  // loaded again after being released
    EXPECT_TRUE(device->isMusicPlaying());
}

TEST_F(AudioDevice, MissingFilesAreLoggedOnceAndPlayNothing) {
    // The errors are expected, so they are kept off the console. The capture still receives them.
    engine::setLogToStderr(false);
    engine::LogCapture log;
    const std::string missing = (dir / "no_such_sound.mp3").string();
    EXPECT_EQ(device->playEffect(missing, false, 1, 0, 1), 0u);
    // A pitched request for a file that has already failed logs nothing new.
    EXPECT_EQ(device->playEffect(missing, false, 1.5f, 0, 1), 0u);
    device->preloadEffect(missing);
    device->playMusic(missing, true);
    device->playMusic(missing, true);
    EXPECT_FALSE(device->isMusicPlaying());
    // A file that is no sound at all.
    const std::string garbage = (dir / "garbage.wav").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // device opens the file.
    std::ofstream(garbage) << "this is not a sound file";
    EXPECT_EQ(device->playEffect(garbage, false, 1, 0, 1), 0u);
    // Restored before the fatal assertion below, which could otherwise leave the later tests
    // without console output.
    engine::setLogToStderr(true);

    // Three effect requests and two music requests for the missing file give one line each kind,
    // and the garbage file gives the third.
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_NE(log.lines()[0].find("sound effect " + missing), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[1].find("music " + missing), std::string::npos) << log.lines()[1];
    EXPECT_NE(log.lines()[2].find(garbage), std::string::npos) << log.lines()[2];
    EXPECT_EQ(device->cachedChunkCount(), 0u);
}

TEST_F(AudioDevice, Mp3MusicAndEffectsDecodeWithoutEncoderPadding) {
    if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    const fs::path mp3 = dir / "beep.mp3";
    ASSERT_TRUE(encodeMp3(wav, mp3));
    // The decoder trims the encoder's delay and padding: exactly one second.
    Mix_Music* music = Mix_LoadMUS(mp3.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    // A tolerance of 1 ms is about 44 samples, far less than one MP3 frame of 1152 samples.
    EXPECT_NEAR(Mix_MusicDuration(music), 1.0, 0.001);
    Mix_FreeMusic(music);

    device->playMusic(mp3.string(), true);
    EXPECT_TRUE(device->isMusicPlaying());
    const unsigned id = device->playEffect(mp3.string(), false, 1, 0, 1);
    ASSERT_NE(id, 0u);
    // The effect is decoded in full, to exactly as many frames as the WAV had.
    EXPECT_EQ(Mix_GetChunk(device->channelOf(id))->alen, 44100u * 4);
}

// What the mixer sends to the sound driver, after mixing.
struct Capture {
    // The mixer's audio thread appends to the samples while the test thread polls their number.
    std::mutex mutex;
    std::vector<int16_t> samples;  // interleaved stereo
    // Counted in single samples, so a stereo frame counts twice.
    size_t wanted = 0;
    // Static because SDL_mixer takes a plain C callback; self carries the object. The length is in
    // bytes, two for each sample. The last buffer is added whole, so a few more samples than
    // wanted may be stored.
    static void postMix(void* self, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(self);
        std::lock_guard<std::mutex> lock(c->mutex);
        if (c->samples.size() >= c->wanted) return;
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        c->samples.insert(c->samples.end(), s, s + len / 2);
    }
};

TEST_F(AudioDevice, LoopedMp3MusicJoinsWithoutAGap) {
    if (!haveLame()) GTEST_SKIP() << "lame is not installed";
    // 0.2 s of a 450 Hz tone: exactly 90 periods, so the loop point falls on
    // a period boundary and a looped track is one unbroken tone.
    const fs::path tone = dir / "tone.wav", mp3 = dir / "tone.mp3";
    writeSineWav(tone, 44100, 2, 8820, 450, 0.5);
    ASSERT_TRUE(encodeMp3(tone, mp3));

    // Has to outlive the callback, which is removed again before the samples are examined.
    Capture capture;
    capture.wanted = size_t(44100) * 2;  // one second: five loops
    device->setMusicVolume(1);
    Mix_SetPostMix(&Capture::postMix, &capture);
    device->playMusic(mp3.string(), true);
    // Gives up after about ten seconds of waiting. The lock is released before each delay, so that
    // the audio thread isn't held up.
    for (int waited = 0; waited < 10000; waited += 10) {
        {
            std::lock_guard<std::mutex> lock(capture.mutex);
            if (capture.samples.size() >= capture.wanted) break;
        }
        SDL_Delay(10);
    }
    Mix_SetPostMix(nullptr, nullptr);
    device->stopMusic(true);

    std::lock_guard<std::mutex> lock(capture.mutex);
    ASSERT_GE(capture.samples.size(), capture.wanted);
    // From the first loud sample on, the left channel never rests near zero
    // for longer than a tone crossing zero does (one or two samples). A gap
    // at the loop point would be hundreds of silent samples.
    size_t start = 0;
    while (start < capture.samples.size() && std::abs(capture.samples[start]) < 4000) start += 2;
    // The callback was set before the music started, so silence may come first. More than a
    // quarter of the recording without a loud sample fails the test.
    ASSERT_LT(start, capture.samples.size() / 4) << "no music came out";
    size_t quiet = 0, longestQuiet = 0;
    // Steps of two stay on the left channel. The window covers three loops, 52920 samples, and so
    // crosses more than one loop point.
    for (size_t i = start; i + 2 <= start + size_t(8820) * 2 * 3 && i < capture.samples.size(); i += 2) {
        // With a peak near 16384 the tone changes by about 1000 per sample where it crosses zero,
        // so it is below 500 only briefly.
        quiet = std::abs(capture.samples[i]) < 500 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
    }
    // Eight samples are about 0.2 ms.
    EXPECT_LE(longestQuiet, 8u);
}

TEST(AudioDeviceWithoutSound, EveryCallIsANoOpWhenNoDeviceOpens) {
    const char* before = SDL_getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer. An empty string stands for a
    // variable that was not set.
    const std::string saved = before ? before : "";
    // The final 1 overrides any driver that is already chosen, unlike in the fixture above.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::setLogToStderr(false);
    engine::LogCapture log;
    {
        // The inner scope destroys the device before the log is counted, so its destructor must
        // not log anything either.
        Sdl2AudioDevice device;
        EXPECT_FALSE(device.isOpen());
        device.preloadMusic("/nonexistent/music.mp3");
        device.playMusic("/nonexistent/music.mp3", true);
        EXPECT_FALSE(device.isMusicPlaying());
        device.pauseMusic();
        device.resumeMusic();
        device.stopMusic(true);
        device.setMusicVolume(0.25f);
        EXPECT_FLOAT_EQ(device.musicVolume(), 0.25f);  // still remembered
        device.preloadEffect("/nonexistent/effect.wav");
        EXPECT_EQ(device.playEffect("/nonexistent/effect.wav", false, 1, 0, 1), 0u);
        // No effect was ever started, so this ID belongs to nothing.
        device.stopEffect(1);
        device.pauseAllEffects();
        device.resumeAllEffects();
        device.stopAllEffects();
        device.setEffectsVolume(0.5f);
        EXPECT_FLOAT_EQ(device.effectsVolume(), 0.5f);
        device.unloadEffect("/nonexistent/effect.wav");
    }
    engine::setLogToStderr(true);
    if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    ASSERT_EQ(log.lines().size(), 1u);  // one clear line, and nothing per call
    EXPECT_TRUE(log.contains("No sound"));
}

TEST(AudioDeviceWithoutSound, ADisabledDeviceSaysNothing) {
    engine::LogCapture log;
    // A device that is switched off by its argument doesn't even log the "No sound" line that a
    // failed opening gives.
    Sdl2AudioDevice device(false);
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(device.playEffect("x.wav", false, 1, 0, 1), 0u);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
