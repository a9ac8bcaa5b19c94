// The loader of animation descriptions, on files a test writes.

#include <gtest/gtest.h>

#include "../support/GameRunner.h"
#include "../support/ResourceTree.h"
#include "AnimationPacker/AnimatePacker.h"
#include "engine/AnimationCache.h"
#include "engine/CompositeActions.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

// Writes small animation descriptions and sprite sheets into a scratch resource tree, loads them
// through the shared AnimatePacker, and checks what reaches the sprite frame cache, the animation
// cache and the packer's own descriptions. The constructor puts the tree at the head of the search
// paths and lays down two sheets, one beside the descriptions and one a folder above them. A test
// then writes its XML, calls loadAnimations with the path relative to the tree, and asks the
// caches by frame or animation name. The packer and the caches are singletons, so the tests reach
// them through getInstance and hold no copy of their own.
class AnimatePackerTest : public testing::Test {
protected:
    AnimatePackerTest() : tree_(run_.scratch().file("res")) {
        auto& files = engine::FileUtils::getInstance();
        std::vector<std::string> paths = files.searchPaths();
        // At the front, so a file of the tree wins over one of the same relative name in the paths
        // already set.
        paths.insert(paths.begin(), tree_.root());
        files.setSearchPaths(paths);
        tree_.sheet("maps/A/a_anim", {{"a_01.png", 10, 10, {255, 0, 0, 255}},
                                      {"a_02.png", 10, 10, {0, 255, 0, 255}},
                                      {"b_01.png", 10, 10, {0, 0, 255, 255}}});
        // This sheet really exists, one folder above maps/A. When its frame is absent later, the
        // cause is the refusal and not a missing file.
        tree_.sheet("maps/other", {{"o_01.png", 4, 4, {9, 9, 9, 255}}});
    }

    void write(const std::string& name, const std::string& body) {
        tree_.text(name, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n" + body + "</animations>\n");
        // FileUtils keeps the results of earlier lookups. Dropping them after each write makes the
        // next load look at the disk again.
        engine::FileUtils::getInstance().purgeCachedEntries();
    }

    static engine::SpriteFrame* frame(const char* name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }

    // Must stay declared before tree_: members are built in declaration order, and tree_ takes its
    // folder from run_'s scratch directory.
    gametest::GameRunner run_{{.loadCatalogues = false}};
    testsupport::ResourceTree tree_;
};

// The sheet is named relative to the description's own folder. "walk" uses a_01.png twice and
// spells flipY with a capital T, and "blink" has no flipX element, so the repeated frame, the
// exact spelling and the absent flag can all be checked from one text.
const char* kTwoAnimations =
    " <plist>a_anim.plist</plist>\n"
    " <animation>\n  <name>walk</name>\n  <delay>0.25</delay>\n"
    "  <spriteFrame>a_01.png</spriteFrame>\n  <spriteFrame>a_02.png</spriteFrame>\n  "
    "<spriteFrame>a_01.png</spriteFrame>\n"
    "  <flipX>true</flipX>\n  <flipY>True</flipY>\n </animation>\n"
    " <animation>\n  <name>blink</name>\n  <delay>0.1</delay>\n  <spriteFrame>b_01.png</spriteFrame>\n"
    "  <flipY>true</flipY>\n </animation>\n";

TEST_F(AnimatePackerTest, LoadsTheSheetsAndRegistersEveryAnimation) {
    write("maps/A/a_anim.xml", kTwoAnimations);
    AnimatePacker* packer = AnimatePacker::getInstance();
    ASSERT_TRUE(packer->loadAnimations("maps/A/a_anim.xml"));
    EXPECT_TRUE(packer->isLoaded("maps/A/a_anim.xml"));
    EXPECT_NE(frame("a_02.png"), nullptr);
    engine::Animation* walk = engine::AnimationCache::getInstance().getAnimation("walk");
    ASSERT_NE(walk, nullptr);
    // The repeated a_01.png counts again: a_01, a_02, a_01 make three frames, not two.
    ASSERT_EQ(walk->frameCount(), 3u);
    // Compares pointers: the animation refers to the very frame held in the cache, not to an equal
    // copy.
    EXPECT_EQ(walk->getFrames()[1].frame.get(), frame("a_02.png"));
    EXPECT_FLOAT_EQ(walk->getDelayPerUnit(), 0.25f);
    // The description says nothing about loops, so one pass is the default.
    EXPECT_EQ(walk->getLoops(), 1u);
    const AnimatePacker::Description* d = packer->findDescription("walk");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->flipX);
    EXPECT_FALSE(d->flipY);  // only the exact text "true" is true
    const AnimatePacker::Description* b = packer->findDescription("blink");
    ASSERT_NE(b, nullptr);
    // An element that is absent reads as false.
    EXPECT_FALSE(b->flipX);
    EXPECT_TRUE(b->flipY);
}

TEST_F(AnimatePackerTest, TheSequenceFlipsThenPlaysOnce) {
    write("maps/A/a_anim.xml", kTwoAnimations);
    AnimatePacker* packer = AnimatePacker::getInstance();
    ASSERT_TRUE(packer->loadAnimations("maps/A/a_anim.xml"));
    EXPECT_EQ(packer->getSequence("nothing"), nullptr);
    engine::Sequence* walk = packer->getSequence("walk");
    ASSERT_NE(walk, nullptr);
    // Three frames of 0.25 s make 0.75 s, so the flips in front of them take no time.
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.75f);

    auto* scene = engine::Scene::create();
    // Starts on a picture that "walk" doesn't use, so seeing a_01.png after one frame proves that
    // the animation itself set it.
    auto* sprite = engine::Sprite::createWithSpriteFrame(frame("b_01.png"));
    scene->addChild(sprite);
    run_.runScene(scene);
    sprite->runAction(walk);
    run_.runFrames(1);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_FALSE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getSpriteFrame(), frame("a_01.png"));
    // A little over 0.3 s in: past the first frame's 0.25 s and short of the second's end at 0.5
    // s.
    run_.runSeconds(0.3);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("a_02.png"));
    // About 1.3 s in, well past the 0.75 s. The sprite stays on the third frame, which is a_01.png
    // again, and the sequence has left no action running.
    run_.runSeconds(1.0);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("a_01.png"));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimatePackerTest, FreeingForgetsTheFilesFramesAndAnimations) {
    write("maps/A/a_anim.xml", kTwoAnimations);
    AnimatePacker* packer = AnimatePacker::getInstance();
    ASSERT_TRUE(packer->loadAnimations("maps/A/a_anim.xml"));
    packer->freeAnimations("maps/A/a_anim.xml");
    EXPECT_FALSE(packer->isLoaded("maps/A/a_anim.xml"));
    // Freeing reaches beyond the packer: the sheet's frames leave the shared cache too, so a
    // sprite can no longer be made from them by name.
    EXPECT_EQ(frame("a_01.png"), nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("walk"), nullptr);
    EXPECT_EQ(packer->findDescription("blink"), nullptr);
    EXPECT_EQ(packer->getSequence("walk"), nullptr);
    packer->freeAnimations("maps/A/a_anim.xml");  // twice: nothing more
    packer->freeAnimations("never/loaded.xml");
}

TEST_F(AnimatePackerTest, BadFilesRegisterNothingAndSaySo) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    EXPECT_FALSE(packer->loadAnimations("maps/A/missing.xml"));
    EXPECT_TRUE(run_.log().contains("Can't find the animation file maps/A/missing.xml"));

    // The animation element is not closed, so the text isn't well-formed. It is written directly
    // because write() would add its own header and root element, which is also why the purge is
    // repeated here by hand.
    tree_.text("maps/A/broken.xml", "<animations><animation><name>walk</name></animations>");
    engine::FileUtils::getInstance().purgeCachedEntries();
    EXPECT_FALSE(packer->loadAnimations("maps/A/broken.xml"));
    EXPECT_TRUE(run_.log().contains("Can't parse the animation file maps/A/broken.xml"));
    // The name "walk" stands before the point where the text breaks, yet nothing read up to there
    // is registered.
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("walk"), nullptr);
    EXPECT_FALSE(packer->isLoaded("maps/A/broken.xml"));
}

TEST_F(AnimatePackerTest, SheetsOutsideTheFilesFolderAreRefused) {
    // Two ways out of the folder, a relative path with ".." and an absolute path, followed by a
    // sheet that is allowed.
    write("maps/A/a_anim.xml",
          " <plist>../other.plist</plist>\n <plist>" + tree_.path("maps/other.plist") +
              "</plist>\n <plist>a_anim.plist</plist>\n"
              " <animation>\n  <name>walk</name>\n  <delay>0.1</delay>\n  <spriteFrame>a_01.png</spriteFrame>\n"
              "  <spriteFrame>o_01.png</spriteFrame>\n </animation>\n");
    AnimatePacker* packer = AnimatePacker::getInstance();
    // A refused sheet doesn't fail the load: the remaining sheet and the animation are still
    // taken.
    ASSERT_TRUE(packer->loadAnimations("maps/A/a_anim.xml"));
    EXPECT_TRUE(run_.log().contains("Refusing the sheet \"../other.plist\""));
    EXPECT_TRUE(run_.log().contains("Refusing the sheet \"" + tree_.path("maps/other.plist") + "\""));
    EXPECT_EQ(frame("o_01.png"), nullptr);
    // Only the accepted sheet is recorded for the file; the two refused ones are not.
    ASSERT_EQ(packer->sheetsOf("maps/A/a_anim.xml").size(), 1u);
    // The animation keeps the frames that exist, and says which one is missing.
    EXPECT_TRUE(run_.log().contains("Animation walk: no sprite frame o_01.png"));
    ASSERT_NE(engine::AnimationCache::getInstance().getAnimation("walk"), nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance().getAnimation("walk")->frameCount(), 1u);
}

TEST_F(AnimatePackerTest, TheDelayIsReadAsAFloatAndNonsenseAsZero) {
    // The first delay has a leading blank, which is skipped; the second holds no number at all.
    write("maps/A/a_anim.xml",
          " <plist>a_anim.plist</plist>\n <animation>\n  <name>slow</name>\n  <delay> 1.5</delay>\n"
          "  <spriteFrame>a_01.png</spriteFrame>\n </animation>\n"
          " <animation>\n  <name>odd</name>\n  <delay>soon</delay>\n  <spriteFrame>a_01.png</spriteFrame>\n"
          " </animation>\n");
    ASSERT_TRUE(AnimatePacker::getInstance()->loadAnimations("maps/A/a_anim.xml"));
    EXPECT_FLOAT_EQ(engine::AnimationCache::getInstance().getAnimation("slow")->getDelayPerUnit(), 1.5f);
    // The animation is registered all the same, with a delay of 0.
    EXPECT_FLOAT_EQ(engine::AnimationCache::getInstance().getAnimation("odd")->getDelayPerUnit(), 0.f);
}

}  // namespace
