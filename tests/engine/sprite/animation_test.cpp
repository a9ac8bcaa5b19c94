// Animations: the frame on show at each frame of a 60 fps clock, loops,
// restoring the original frame, flips, and the animation cache.
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/AnimationCache.h"
#include "engine/Engine.h"
#include "engine/Sprite.h"
#include "engine/SpriteActions.h"
#include "engine/TextureCache.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

struct AnimationTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    std::vector<RefPtr<SpriteFrame>> frames;  // four 8 x 8 frames side by side
    RefPtr<SpriteFrame> idle;
    Sprite* sprite = nullptr;

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        Texture* t = TextureCache::getInstance().addImage(spritetest::placeImage(64, 16), "walk");
        for (int i = 0; i < 4; ++i) frames.emplace_back(SpriteFrame::createWithTexture(t, Rect(float(8 * i), 0, 8, 8)));
        idle = SpriteFrame::createWithTexture(t, Rect(0, 8, 8, 8));
        sprite = Sprite::createWithSpriteFrame(idle);
        scene->addChild(sprite);
    }
    Animation* walk(float delay = 0.1f, unsigned loops = 1) {
        std::vector<SpriteFrame*> list;
        for (auto& f : frames) list.push_back(f.get());
        return Animation::createWithSpriteFrames(list, delay, loops);
    }
    // Which of the four frames the sprite shows (4 for the idle frame, -1 for another).
    int shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (sprite->isFrameDisplayed(frames[i])) return int(i);
        return sprite->isFrameDisplayed(idle) ? 4 : -1;
    }
    // The frame shown after each of the next n frames of the clock.
    std::vector<int> watch(int n) {
        std::vector<int> seen;
        for (int i = 0; i < n; ++i) {
            run.runFrames(1);
            seen.push_back(shown());
        }
        return seen;
    }
};

std::vector<int> expectedSteps(int frameCount, int framesPerPicture, int loops, int watched, int after) {
    std::vector<int> out;
    for (int k = 1; k <= watched; ++k) {
        const int step = k / framesPerPicture;
        out.push_back(step >= frameCount * loops ? after : step % frameCount);
    }
    return out;
}

TEST_F(AnimationTest, FramesChangeEverySixFramesAtATenthOfASecond) {
    Animation* a = walk(0.1f);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.4f);
    sprite->runAction(Animate::create(a));
    EXPECT_EQ(shown(), 4);  // nothing changes before the first step
    // Steps 1-5 show frame 0, 6-11 frame 1, ..., from step 24 the last frame stays.
    EXPECT_EQ(watch(30), expectedSteps(4, 6, 1, 30, 3));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, LoopsAndRestoringTheOriginalFrame) {
    RefPtr<Animation> a = walk(0.05f, 2);  // 3 frames per picture, twice through
    a->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(a));
    EXPECT_EQ(watch(26), expectedSteps(4, 3, 2, 26, 4));  // the idle frame is back at the end

    // Stopped half-way, it restores too.
    sprite->runAction(Animate::create(a));
    watch(7);
    EXPECT_EQ(shown(), 2);
    sprite->stopAllActions();
    EXPECT_EQ(shown(), 4);
}

TEST_F(AnimationTest, UnevenDelayUnits) {
    Animation* a = Animation::create();
    a->addSpriteFrame(frames[0], 2);  // 0.2 s
    a->addSpriteFrame(frames[1], 1);  // 0.1 s
    a->addSpriteFrame(nullptr);       // skipped
    a->addSpriteFrame(frames[2], 3);  // 0.3 s
    a->setDelayPerUnit(0.1f);
    EXPECT_EQ(a->frameCount(), 3u);
    EXPECT_FLOAT_EQ(a->getDuration(), 0.6f);
    sprite->runAction(Animate::create(a));
    const std::vector<int> seen = watch(40);
    EXPECT_EQ(seen[10], 0);  // step 11
    EXPECT_EQ(seen[11], 1);  // step 12 = 0.2 s
    EXPECT_EQ(seen[17], 2);  // step 18 = 0.3 s
    EXPECT_EQ(seen[39], 2);
}

// The game's animation loader plays: flip, flip, animate, over and over.
TEST_F(AnimationTest, FlipsAndAnimationInASequenceForever) {
    sprite->runAction(RepeatForever::create(
        Sequence::create({FlipX::create(true), FlipY::create(false), Animate::create(walk(0.1f))})));
    run.runFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    EXPECT_EQ(shown(), 0);
    const std::vector<int> seen = watch(40);  // steps 2 to 41
    EXPECT_EQ(seen[4], 1);                    // step 6
    EXPECT_EQ(seen[21], 3);                   // step 23
    EXPECT_EQ(seen[23], 0);                   // step 25: the second round
    EXPECT_EQ(seen[28], 1);                   // step 30
    EXPECT_TRUE(sprite->isFlippedX());

    // On a node that is not a sprite the actions do nothing.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Sequence::create({FlipX::create(true), Animate::create(walk())}));
    run.runFrames(30);
    EXPECT_TRUE(run.log().contains("runs only on sprites"));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

TEST_F(AnimationTest, CacheByName) {
    AnimationCache& cache = AnimationCache::getInstance();
    Animation* a = walk();
    cache.addAnimation(a, "walk");
    EXPECT_EQ(cache.getAnimation("walk"), a);
    EXPECT_EQ(cache.getAnimation("run"), nullptr);
    cache.addAnimation(nullptr, "bad");
    EXPECT_EQ(cache.animationCount(), 1u);
    RefPtr<Animation> b = walk(0.2f);
    cache.addAnimation(b, "walk");  // replaces
    EXPECT_EQ(cache.getAnimation("walk"), b);
    sprite->runAction(Animate::create(cache.getAnimation("walk")));
    cache.removeAnimation("walk");  // the running action keeps its animation
    EXPECT_EQ(cache.getAnimation("walk"), nullptr);
    run.runFrames(13);
    EXPECT_EQ(shown(), 1);
    Animation* copy = b->clone();
    EXPECT_EQ(copy->frameCount(), 4u);
    EXPECT_FLOAT_EQ(copy->getDelayPerUnit(), 0.2f);
}

}  // namespace
