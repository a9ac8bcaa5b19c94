// The audio helper on the headless backend's recording device, with the
// volumes in the game's XML store of a fresh writable folder.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "engine/AudioEngine.h"
#include "utilities/AudioHelper.h"
#include "utilities/STUserDefault.h"

namespace {

using engine::AudioCall;

// Each test gets a temporary folder and a runner of its own. The sound files hold a plain word
// instead of audio, since the tests look at the calls and paths the device records.
class AudioHelperTest : public ::testing::Test {
protected:
    // The files are written before the runner is built with dir/res as its resource folder, so
    // that "sounds/hint.mp3" resolves to the full path sound() builds.
    void SetUp() override {
        dir.write("res/sounds/in_game.mp3", "music");
        dir.write("res/sounds/tap_button.mp3", "tap");
        dir.write("res/sounds/hint.mp3", "hint");
        run = std::make_unique<gametest::GameRunner>(
            gametest::GameRunnerConfig{.resources = dir.file("res"), .launched = false});
    }
    // Ends the runner before the fixture's members go. dir is declared before run, so it outlives
    // the runner even if this reset were missing.
    void TearDown() override { run.reset(); }
    engine::RecordingAudioDevice& audio() { return run->audio(); }
    // The helper takes names relative to the resource folder, but the device records full paths,
    // so expectations on the device go through here.
    std::string sound(const char* name) { return dir.file(std::string("res/sounds/") + name); }
    std::string xmlText() const { return testsupport::readAll(run->dataDir() + "/STUserDefault.xml"); }

    testsupport::TempDir dir;
    std::unique_ptr<gametest::GameRunner> run;
};

TEST_F(AudioHelperTest, AFreshInstallationPlaysAtEightTenthsAndStoresNothingUntilItEnds) {
    AudioHelper* helper = AudioHelper::getInstance();
    ASSERT_NE(helper, nullptr);
    EXPECT_FLOAT_EQ(helper->getMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(helper->getSoundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.8f);
    // Reading a missing volume gives the default without writing the key.
    EXPECT_EQ(xmlText().find("key_music_volume"), std::string::npos);

    AudioHelper::destroy();  // the volumes are stored when the helper goes
    // Volumes are stored as text with six decimals, so 0.8f must be looked for as 0.800000.
    EXPECT_NE(xmlText().find("<key_music_volume>0.800000</key_music_volume>"), std::string::npos);
    EXPECT_NE(xmlText().find("<key_sound_volume>0.800000</key_sound_volume>"), std::string::npos);
}

TEST_F(AudioHelperTest, StoredVolumesAreReadBackAndKeptInRange) {
    auto* store = namespaceST::STUserDefault::getInstance();
    // The store is filled before this test first asks for the helper, so the values are there
    // whenever it reads them.
    store->setFloatForKey("key_music_volume", 0.25f);
    store->setStringForKey("key_sound_volume", "5");  // a hand-edited file
    AudioHelper* helper = AudioHelper::getInstance();
    EXPECT_FLOAT_EQ(helper->getMusicVolume(), 0.25f);
    // The stored "5" reads as 5 and is brought down to the upper limit of 1.
    EXPECT_FLOAT_EQ(helper->getSoundVolume(), 1.f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.25f);
}

TEST_F(AudioHelperTest, SoundsPlayOnlyAboveVolumeZero) {
    AudioHelper* helper = AudioHelper::getInstance();
    helper->changeSoundVolume(0.f);
    // Drops the calls recorded so far, so that both zero counts below speak of playSound alone.
    audio().clearCalls();
    helper->playSound("sounds/tap_button.mp3");
    EXPECT_EQ(audio().count(AudioCall::Kind::PlayEffect), 0u);
    EXPECT_EQ(audio().count(AudioCall::Kind::PreloadEffect), 0u);

    helper->changeSoundVolume(0.1f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.1f);
    helper->playSound("sounds/tap_button.mp3");
    // A fatal check, because back() below needs at least one recorded call.
    ASSERT_EQ(audio().effectsPlayed(), std::vector<std::string>{sound("tap_button.mp3")});
    const AudioCall& call = audio().calls().back();
    EXPECT_FALSE(call.loop);
    EXPECT_FLOAT_EQ(call.pitch, 1.f);
    EXPECT_FLOAT_EQ(call.pan, 0.f);
    // The volume of 0.1 is set on the device for effects as a whole. Putting it into the call's
    // gain too would apply it twice and give 0.01.
    EXPECT_FLOAT_EQ(call.gain, 1.f);
}

TEST_F(AudioHelperTest, MusicIsNotRestartedWhilePlayingAndStartsAgainAfterStop) {
    AudioHelper* helper = AudioHelper::getInstance();
    helper->playMusic("sounds/in_game.mp3", true);
    helper->playMusic("sounds/in_game.mp3", true);
    EXPECT_EQ(audio().count(AudioCall::Kind::PlayMusic), 1u);
    EXPECT_EQ(audio().currentMusic(), sound("in_game.mp3"));
    EXPECT_TRUE(audio().musicLoops());

    helper->stopMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_FALSE(audio().calls().back().releaseData);  // the data stays loaded
    // The helper keeps the name of a stopped piece, so a matching name alone must not keep
    // playMusic from starting it again.
    EXPECT_EQ(helper->getCurrentMusic(), "sounds/in_game.mp3");
    helper->playMusic("sounds/in_game.mp3", true);
    EXPECT_EQ(audio().count(AudioCall::Kind::PlayMusic), 2u);
    EXPECT_TRUE(audio().isMusicPlaying());

    // Another piece stops the first before it starts.
    audio().clearCalls();
    helper->playMusic("sounds/hint.mp3", false);
    // The exact count comes first, since the two index reads below need both calls, and it shows
    // that nothing else is sent on a change of piece.
    ASSERT_EQ(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].kind, AudioCall::Kind::StopMusic);
    EXPECT_EQ(audio().calls()[1].kind, AudioCall::Kind::PlayMusic);
    EXPECT_EQ(helper->getCurrentMusic(), "sounds/hint.mp3");

    // At music volume 0 the music still starts (silently).
    helper->changeMusicVolume(0.f);
    // Without this stop the piece could still be playing from the earlier start, and the check
    // below would say nothing about starting at volume 0.
    helper->stopMusic();
    helper->playMusic("sounds/hint.mp3", false);
    EXPECT_TRUE(audio().isMusicPlaying());
}

TEST_F(AudioHelperTest, AVolumeChangeIsStoredOnlyWhenTheValueChanges) {
    AudioHelper* helper = AudioHelper::getInstance();
    const std::string before = xmlText();
    audio().clearCalls();
    helper->changeMusicVolume(0.8f);  // the slider moved onto the value it had
    helper->changeSoundVolume(0.8f);
    EXPECT_EQ(xmlText(), before);
    EXPECT_EQ(audio().count(AudioCall::Kind::SetMusicVolume), 0u);

    helper->changeMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.5f);
    // The new value is in the file at once, without waiting for the helper to be destroyed.
    EXPECT_NE(xmlText().find("<key_music_volume>0.500000</key_music_volume>"), std::string::npos);
    helper->changeSoundVolume(2.f);  // out of range: kept at 1
    EXPECT_FLOAT_EQ(helper->getSoundVolume(), 1.f);
    EXPECT_NE(xmlText().find("<key_sound_volume>1.000000</key_sound_volume>"), std::string::npos);
}

TEST_F(AudioHelperTest, ResetAppliesTheDefaultsWithoutStoringThem) {
    AudioHelper* helper = AudioHelper::getInstance();
    helper->changeMusicVolume(0.2f);
    helper->changeSoundVolume(0.3f);
    // The file goes first and the helper is reset after it. If the helper stored the defaults as
    // changeMusicVolume does, the key would be back in the file and the last check would fail.
    ASSERT_TRUE(namespaceST::STUserDefault::reset());  // the settings panel deletes the file
    helper->reset();
    EXPECT_FLOAT_EQ(helper->getMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(helper->getSoundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio().effectsVolume(), 0.8f);
    EXPECT_EQ(xmlText().find("key_music_volume"), std::string::npos);
}

}  // namespace
