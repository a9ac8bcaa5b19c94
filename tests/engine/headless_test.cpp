// The headless backend and the test runner: virtual clock, recorded audio
// and textures, and the input helpers (pinch, drag) as a listener sees them.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

// The clock has to land on 120 s after 7200 steps of 1/60 s. EXPECT_DOUBLE_EQ allows only four
// units in the last place, and adding 1/60 to a running double 7200 times can gather more error
// than that. The half-second step then starts from 120, not from zero, and counts as one more
// frame.
TEST(HeadlessClock, AdvancesByWholeFramesAndNeverSleeps) {
    HeadlessBackend backend(640, 480);
    EXPECT_EQ(backend.now(), 0.0);
    for (int i = 0; i < 7200; ++i) backend.waitForNextFrame(1.0 / 60.0);
    EXPECT_DOUBLE_EQ(backend.now(), 120.0);
    backend.waitForNextFrame(0.5);  // a new interval continues from where the clock is
    EXPECT_DOUBLE_EQ(backend.now(), 120.5);
    EXPECT_EQ(backend.framesWaited(), 7201u);
}

// Each call that changes the device adds one entry to calls(), while queries such as
// isMusicPlaying() add none. The checks below use positions in that list, so adding or moving a
// call here means updating the index 5 and the total of 10.
TEST(HeadlessAudio, RecordsEveryCallAndTheDeviceState) {
    RecordingAudioDevice audio;
    audio.setMusicVolume(0.8f);
    audio.playMusic("sounds/in_game.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(audio.isMusicPaused());
    audio.resumeMusic();
    const unsigned id = audio.playEffect("sounds/tap_button.mp3", false, 1.0f, 0.0f, 1.0f);
    audio.playEffect("sounds/hint.mp3", true, 1.5f, -0.5f, 0.7f);
    audio.stopEffect(id);
    // The tap effect was stopped by its id, so the looping hint is the one left.
    EXPECT_EQ(audio.liveEffectCount(), 1u);
    audio.stopAllEffects();
    audio.stopMusic(false);
    audio.setEffectsVolume(1.7f);  // kept inside 0..1

    // Stopping the music ends playback but keeps the last track name and its loop flag, so both
    // can still be asked for.
    EXPECT_EQ(audio.currentMusic(), "sounds/in_game.mp3");
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(audio.liveEffectCount(), 0u);
    EXPECT_EQ(audio.effectsPlayed(), (std::vector<std::string>{"sounds/tap_button.mp3", "sounds/hint.mp3"}));
    EXPECT_EQ(audio.count(AudioCall::Kind::PlayEffect), 2u);
    const AudioCall& hint = audio.calls()[5];
    EXPECT_EQ(hint.kind, AudioCall::Kind::PlayEffect);
    EXPECT_TRUE(hint.loop);
    EXPECT_EQ(hint.pitch, 1.5f);
    EXPECT_EQ(hint.pan, -0.5f);
    EXPECT_EQ(hint.gain, 0.7f);
    EXPECT_NE(hint.effectId, id);
    EXPECT_EQ(audio.calls().size(), 10u);
}

TEST(HeadlessRender, KeepsTexturesAndCountsTheirBytes) {
    HeadlessRenderDevice device(320, 200);
    Image image;
    image.width = 4;
    image.height = 2;
    image.pixels.assign(4 * 2 * 4, 255);
    const TextureId a = device.createTexture(image);
    image.format = PixelFormat::RGB565;
    image.pixels.resize(4 * 2 * 2);
    const TextureId b = device.createTexture(image);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    // Four by two pixels take 32 bytes at four bytes each and 16 bytes as RGB565 at two each.
    EXPECT_EQ(device.residentTextureBytes(), 32u + 16u);
    EXPECT_FALSE(device.updateTexture(a, image));  // other format
    device.destroyTexture(a);
    EXPECT_EQ(device.residentTextureBytes(), 16u);
    image.pixels.resize(3);  // inconsistent
    // The capture has to exist before the failing calls. Each of the two create variants logs one
    // line and returns 0, which gives the two lines counted below.
    LogCapture log;
    EXPECT_EQ(device.createTexture(image), 0u);
    EXPECT_TRUE(log.contains("Can't create a texture"));
    EXPECT_EQ(device.createTextureTaking(std::move(image)), 0u);
    EXPECT_EQ(log.lines().size(), 2u);

    // A picture the caller is done with is kept as it is, not copied.
    Image decoded;
    decoded.width = 2;
    decoded.height = 2;
    decoded.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The address is noted before the move. Finding the same address inside the device shows that
    // the buffer itself was handed over.
    const uint8_t* buffer = decoded.pixels.data();
    const TextureId taken = device.createTextureTaking(std::move(decoded));
    ASSERT_NE(taken, 0u);
    ASSERT_TRUE(device.texture(taken));
    EXPECT_EQ(device.texture(taken)->pixels.data(), buffer);
    EXPECT_EQ(device.texture(taken)->pixels[15], 16);
    EXPECT_EQ(device.residentTextureBytes(), 16u + 16u);

    Image shot;
    // Nothing is drawn between begin and end, so the first byte read back is the red of the clear
    // colour.
    device.beginFrame({9, 8, 7, 255});
    device.endFrame();
    ASSERT_TRUE(device.readPixels(shot));
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.pixels[0], 9);
}

// Touch ids index the finger array directly, so they have to be 0 and 1. A distance is stored only
// when finger 1 moves, which relies on finger 0 having moved already in the same step. Going from
// 100 to 300 in four steps gives 150, 200, 250 and 300.
TEST(HeadlessInput, PinchMovesTwoFingersApartAroundTheCentre) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    std::vector<float> distances;
    std::vector<Vec2> fingers(2);
    int ended = 0;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        fingers[size_t(t->getId())] = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        fingers[size_t(t->getId())] = t->getLocation();
        if (t->getId() == 1) distances.push_back(fingers[0].distance(fingers[1]));
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    run.director().eventDispatcher().addListener(l, scene);
    const uint64_t start = run.frame();
    run.pinch({500, 400}, 100, 300, 4);
    EXPECT_EQ(run.frame() - start, 6u);  // down, four moves, up
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_FLOAT_EQ(distances[0], 150);
    EXPECT_FLOAT_EQ(distances[3], 300);
    EXPECT_EQ((fingers[0] + fingers[1]) / 2, Vec2(500, 400));
    EXPECT_EQ(ended, 2);
}

TEST(HeadlessInput, DragVisitsEveryPointOfThePath) {
    HeadlessRunner run({.frameWidth = 1536, .frameHeight = 1024});  // 3:2, scale 1.5
    Scene* scene = Scene::create();
    run.runScene(scene);
    std::vector<Vec2> path;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        path.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) { path.push_back(t->getLocation()); };
    l->onTouchEnded = [&](Touch* t, Event*) { path.push_back(t->getLocation()); };
    run.director().eventDispatcher().addListener(l, scene);
    run.drag({{100, 100}, {200, 100}, {200, 300}}, 2);
    // Two steps per segment put one point halfway and one at its end. The last point appears
    // twice, once for the final move and once for the release.
    const std::vector<Vec2> expected = {{100, 100}, {150, 100}, {200, 100}, {200, 200}, {200, 300}, {200, 300}};
    // The sizes must match before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(path.size(), expected.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, expected[i].x, 1e-3);
        EXPECT_NEAR(path[i].y, expected[i].y, 1e-3);
    }
}
