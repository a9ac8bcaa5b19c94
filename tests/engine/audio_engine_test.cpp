// The audio engine on the headless backend's recording device: names found
// along the search paths, the device taken from the running backend, volumes
// that outlive devices, and silence without a device.

#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using engine::AudioCall;
using engine::AudioEngine;

// An engine instance and its resource tree are rebuilt for each test, because both AudioEngine and
// FileUtils are process-wide and would carry volumes, devices and paths from one test into the
// next.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioEngine::destroyInstance();
        dir.write("res/sounds/tap.mp3", "x");
        dir.write("res/sounds/loop.mp3", "x");
        dir.write("res/lang/sounds/tap.mp3", "x");  // a language folder's own copy
        auto& files = engine::FileUtils::getInstance();
        files.setResourceRoot(dir.file("res"));
        // Order decides the lookup: tap.mp3 exists in both places and is taken from lang, while
        // loop.mp3 has no copy there and falls through to the second entry.
        files.setSearchPaths({"lang", ""});
    }
    void TearDown() override {
        // The engine goes first, then the shared search paths and root are reset, so later tests
        // don't resolve names inside this test's directory.
        AudioEngine::destroyInstance();
        auto& files = engine::FileUtils::getInstance();
        files.setSearchPaths({});
        files.setResourceRoot("");
    }
    testsupport::TempDir dir;
};

TEST_F(AudioEngineTest, PlaysThroughTheRunningBackendWithResolvedPaths) {
    engine::HeadlessRunner run;
    auto& audio = AudioEngine::getInstance();
    // The engine was given no device, so this pointer shows it found the runner's own; the checks
    // below rely on reading that device's record.
    ASSERT_EQ(audio.device(), &run.audio());

    audio.playBackgroundMusic("sounds/loop.mp3", true);
    EXPECT_EQ(run.audio().currentMusic(), dir.file("res/sounds/loop.mp3"));
    EXPECT_TRUE(run.audio().musicLoops());
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Stopping without an argument must reach the device as a stop that keeps the loaded data.
    EXPECT_FALSE(run.audio().calls().back().releaseData);

    // Three different values, one of them negative, so that swapped pitch, pan and gain arguments
    // would show up in the recorded call.
    unsigned id = audio.playEffect("sounds/tap.mp3", false, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(id, 0u);
    // This refers into the recorded list, so it is read only before the next audio call, which may
    // grow the list.
    const AudioCall& play = run.audio().calls().back();
    EXPECT_EQ(play.kind, AudioCall::Kind::PlayEffect);
    EXPECT_EQ(play.path, dir.file("res/lang/sounds/tap.mp3"));  // the language folder wins
    EXPECT_FLOAT_EQ(play.pitch, 1.5f);
    EXPECT_FLOAT_EQ(play.pan, -0.5f);
    EXPECT_FLOAT_EQ(play.gain, 0.25f);
    EXPECT_EQ(play.effectId, id);

    audio.stopEffect(id);
    EXPECT_EQ(run.audio().calls().back().kind, AudioCall::Kind::StopEffect);
    EXPECT_EQ(run.audio().calls().back().effectId, id);

    audio.pauseAllEffects();
    EXPECT_TRUE(run.audio().effectsPaused());
    audio.resumeAllEffects();
    EXPECT_FALSE(run.audio().effectsPaused());
    audio.stopAllEffects();
    EXPECT_EQ(run.audio().count(AudioCall::Kind::StopAllEffects), 1u);

    audio.preloadEffect("sounds/loop.mp3");
    audio.unloadEffect("sounds/loop.mp3");
    // Indexing two back from the end needs at least two entries, so the test stops here if there
    // are fewer.
    ASSERT_GE(run.audio().calls().size(), 2u);
    EXPECT_EQ(run.audio().calls().end()[-2].kind, AudioCall::Kind::PreloadEffect);
    EXPECT_EQ(run.audio().calls().back().kind, AudioCall::Kind::UnloadEffect);
    EXPECT_EQ(run.audio().calls().back().path, dir.file("res/sounds/loop.mp3"));
}

TEST_F(AudioEngineTest, MissingOrRefusedNamesPlayNothingAndAreLoggedOnce) {
    engine::HeadlessRunner run;
    auto& audio = AudioEngine::getInstance();
    // The record is emptied so that the zero counts below speak only for the refused names.
    run.audio().clearCalls();

    // Zero is the id for nothing played. The same name is asked for twice to exercise the log-once
    // rule checked at the end.
    EXPECT_EQ(audio.playEffect("sounds/none.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("sounds/none.mp3"), 0u);
    audio.playBackgroundMusic("../outside.mp3", true);
    audio.playBackgroundMusic("", true);
    EXPECT_EQ(run.audio().count(AudioCall::Kind::PlayEffect), 0u);
    EXPECT_EQ(run.audio().count(AudioCall::Kind::PlayMusic), 0u);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    size_t reports = 0;
    for (const auto& line : run.log().lines())
        if (line.find("no sound file 'sounds/none.mp3'") != std::string::npos) ++reports;
    // Two failed lookups of one name leave one line, not two.
    EXPECT_EQ(reports, 1u);
}

TEST_F(AudioEngineTest, VolumesAreClampedKeptWithoutADeviceAndAppliedToTheNextOne) {
    auto& audio = AudioEngine::getInstance();
    // No runner exists yet, so there is no device to find and the volumes can live only in the
    // engine.
    EXPECT_EQ(audio.device(), nullptr);
    audio.setBackgroundMusicVolume(0.3f);
    // Out-of-range values land on the nearest end: 7 reads back as 1, and -1 below as 0.
    audio.setEffectsVolume(7.f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 1.f);
    audio.setEffectsVolume(-1.f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.f);
    // 0.6 differs from both clamp ends and from a device's starting volume, so the loop below can
    // tell that it was really handed over.
    audio.setEffectsVolume(0.6f);

    // No device: nothing plays and nothing breaks.
    EXPECT_EQ(audio.playEffect("sounds/tap.mp3"), 0u);
    audio.playBackgroundMusic("sounds/loop.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    audio.stopAllEffects();

    for (int round = 0; round < 2; ++round) {  // each runner brings a fresh device
        engine::HeadlessRunner run;
        // A new device still has its own full volume here. The stored volumes arrive with the
        // engine's next use of it, which is the playEffect call below: music goes from 1 to 0.3.
        EXPECT_FLOAT_EQ(run.audio().musicVolume(), 1.f);
        audio.playEffect("sounds/tap.mp3");
        EXPECT_FLOAT_EQ(run.audio().musicVolume(), 0.3f);
        EXPECT_FLOAT_EQ(run.audio().effectsVolume(), 0.6f);
        // With a device attached, a setter takes effect at once, without waiting for the next
        // sound. The value is then put back to 0.3 so the second round can expect the same
        // numbers.
        audio.setBackgroundMusicVolume(0.5f);
        EXPECT_FLOAT_EQ(run.audio().musicVolume(), 0.5f);
        audio.setBackgroundMusicVolume(0.3f);
    }
}

TEST_F(AudioEngineTest, AnExplicitDeviceWinsUntilCleared) {
    engine::HeadlessRunner run;
    engine::RecordingAudioDevice own;
    auto& audio = AudioEngine::getInstance();
    // The engine outlives this local device, so the pointer has to be cleared before the test
    // returns.
    audio.setDevice(&own);
    audio.playEffect("sounds/tap.mp3");
    EXPECT_EQ(own.count(AudioCall::Kind::PlayEffect), 1u);
    EXPECT_EQ(run.audio().count(AudioCall::Kind::PlayEffect), 0u);
    audio.setDevice(nullptr);
    audio.playEffect("sounds/tap.mp3");
    // One, not two: the first effect went to the explicit device alone, and only the second fell
    // back to the runner.
    EXPECT_EQ(run.audio().count(AudioCall::Kind::PlayEffect), 1u);
}

}  // namespace
