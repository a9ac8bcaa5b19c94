// The level map inside the real game scene: building, the choice of the
// objects to find, finds, wrong taps, the hint, the back key and resuming.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "../support/TestResources.h"
#include "MapFixture.h"
#include "RunSeed.h"
#include "engine/ParticleSystem.h"
#include "game/map/GameFinishLayer.h"
#include "game/map/GameSaveHelper.h"
#include "game/map/ScoringSystem.h"
#include "game/ui/GameUILayer.h"
#include "game/ui/STLILayer.h"

using engine::Vec2;
using maptest::AnimationGroup;
using maptest::grid;
using maptest::MapGame;

namespace {

// Plays levels through the actual game scene and checks the map layer's lists, sprites, sounds,
// particles and scroll position. A test usually makes a MapGame, writes a small level into its
// resource tree, starts it and taps objects at their place on the screen; the failure tests call
// GameScene::create directly and expect null. Finds change the name lists at once, while hiding
// the picture and ending the game wait for a fade-out of 0.4 s, so tests must run game time
// between a tap and those checks. The resume tests leave with returnToHome, rebuild the scene from
// the snapshot with recovery, and must run it before looking at it.
std::vector<std::string> idsOf(const std::vector<maptest::MapObject>& objects) {
    std::vector<std::string> out;
    for (auto& o : objects) out.push_back(o.id);
    return out;
}

// Particle systems in the background at z-order `z`.
std::vector<engine::ParticleSystem*> particles(GameMapLayer* map, int z) {
    std::vector<engine::ParticleSystem*> out;
    // Walks only the direct children of the background and picks by both type and z-order, since
    // found and hint particles share this parent and differ only in their layer.
    for (engine::Node* child : map->getBackgroundSprite()->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child); p && child->getLocalZOrder() == z) out.push_back(p);
    return out;
}

TEST(GameMapLayer, AGeneratedLevelListsSixteenTargetsAndShowsEveryObject) {
    MapGame game;
    GameScene* scene = game.start("L01");
    ASSERT_NE(scene, nullptr);
    GameMapLayer* map = game.map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLocalZOrder(), 1);
    EXPECT_EQ(game.listed().size(), 16u);
    EXPECT_TRUE(map->getRemovedNamesList()->empty());
    // Every object of the map is a sprite; exactly the listed ones are targets.
    const auto sprites = game.sprites();
    // L01 holds 32 objects, so sixteen are listed and the other sixteen are shown without being
    // targets.
    EXPECT_EQ(sprites.size(), 32u);
    int targets = 0;
    for (GameMapSprite* s : sprites) {
        // isInStringList gives the entry's index, and a negative number when the id isn't there;
        // index 0 is a valid hit, hence ">= 0".
        EXPECT_EQ(s->isTarget(), GameMapLayer::isInStringList(map->getDisplayNamesList(), s->getObjectId()) >= 0)
            << s->getObjectId();
        targets += s->isTarget();
    }
    EXPECT_EQ(targets, 16);
    // Node tree.
    EXPECT_EQ(map->getScrollView()->getParent(), map);
    EXPECT_EQ(map->getScrollView()->getLocalZOrder(), 0);
    EXPECT_EQ(map->getScrollView()->getContainer(), map->getBackgroundSprite());
    EXPECT_EQ(map->getErrorTip()->getLocalZOrder(), 100);
    EXPECT_FALSE(map->getErrorTip()->isVisible());
    EXPECT_EQ(map->getObjectBatch()->getParent(), map->getBackgroundSprite());
    EXPECT_EQ(map->getObjectBatch()->getLocalZOrder(), 5);
    EXPECT_EQ(map->getAnimationFilePath(), "maps/L01/L01_anim.xml");
    int decorations = 0;
    for (engine::Node* child : map->getBackgroundSprite()->getChildren())
        if (child->getLocalZOrder() == 3) {
            ++decorations;
            // One action per decoration: the looping animation that was started on it.
            EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
        }
    // One decoration per object of the map's "Animation" group (each names its target file).
    std::ifstream tmx(gametest::testResourcesDir() + "/ui-1024X768/maps/L01/L01.tmx");
    // The map is read as plain text and its entries are counted here, so the expected number
    // doesn't depend on the map loader being tested.
    const std::string text((std::istreambuf_iterator<char>(tmx)), std::istreambuf_iterator<char>());
    int animations = 0;
    for (size_t at = text.find("name=\"TargetFile\""); at != std::string::npos;
         at = text.find("name=\"TargetFile\"", at + 1))
        ++animations;
    // Without this, a map with no decorations would pass the next comparison as 0 == 0.
    EXPECT_GE(animations, 1);
    EXPECT_EQ(decorations, animations);
}

TEST(GameMapLayer, TwentyObjectsListSixteenAndTheOtherFourAreWrongTaps) {
    MapGame game;
    const auto objects = grid(20, "T20");
    game.write({.folder = "T20", .objects = objects});
    GameScene* scene = game.start("T20");
    ASSERT_NE(scene, nullptr);
    const auto listed = game.listed();
    ASSERT_EQ(listed.size(), 16u);
    // A set drops duplicates, so sixteen entries left in it mean that no object was picked twice.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), 16u);
    std::vector<std::string> unlisted;
    for (const std::string& id : idsOf(objects)) {
        GameMapSprite* s = game.sprite(id);
        ASSERT_NE(s, nullptr) << id;
        EXPECT_TRUE(s->isVisible());
        const bool isListed = std::find(listed.begin(), listed.end(), id) != listed.end();
        EXPECT_EQ(s->isTarget(), isListed) << id;
        if (!isListed) unlisted.push_back(id);
    }
    ASSERT_EQ(unlisted.size(), 4u);

    // A find opens the hit window; a tap on an unlisted picture is a wrong
    // tap: the error tip where the finger was, its sound, the window paid.
    game.tapObject(listed[0]);
    EXPECT_TRUE(scene->isHitWindowOpen());
    for (const std::string& id : unlisted) {
        // Taken before the tap, because the tip is compared with the exact point the finger
        // touched.
        const Vec2 at = MapGame::screenPointOf(game.sprite(id));
        const size_t errors = game.soundCount("sounds/tap_error.mp3");
        game.run().tap(at);
        EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), errors + 1) << id;
        engine::Sprite* tip = game.map()->getErrorTip();
        EXPECT_TRUE(tip->isVisible());
        EXPECT_NEAR(tip->getPosition().x, at.x, 0.01f);
        EXPECT_NEAR(tip->getPosition().y, at.y, 0.01f);
        EXPECT_EQ(tip->getOpacity(), 255);  // the fade has only begun
        // Sixteen minus the one find. A wrong tap costs no entry, and the unlisted picture stays
        // visible.
        EXPECT_EQ(game.listed().size(), 15u);
        EXPECT_TRUE(game.sprite(id)->isVisible());
    }
    EXPECT_FALSE(scene->isHitWindowOpen());
    // The one find is the only thing that scored: closing the hit window with wrong taps pays 500,
    // and the three further errors take nothing off.
    EXPECT_EQ(scene->getScoringSystem()->getFinalScore(), 500);
    game.run().runSeconds(0.5);
    // The tip's opacity has run down from 255 to 0 within half a second of the last wrong tap.
    EXPECT_EQ(game.map()->getErrorTip()->getOpacity(), 0);
}

TEST(GameMapLayer, TheRunSeedPicksTheSameSixteen) {
    // One list per run. Each pass has its own MapGame, which is gone before the next begins, so
    // only the seed links the two picks.
    std::vector<std::string> picked[2];
    for (auto& list : picked) {
        MapGame game;
        // Must come before start(): the sixteen are drawn while the level is built. With 24
        // objects eight are left out, so there is a real choice to repeat.
        RunSeed::choose(42);
        game.write({.folder = "T24", .objects = grid(24, "T24")});
        ASSERT_NE(game.start("T24"), nullptr);
        list = game.listed();
    }
    EXPECT_EQ(picked[0].size(), 16u);
    // Compares the vectors element by element, so the order has to match as well as the choice.
    EXPECT_EQ(picked[0], picked[1]);
}

TEST(GameMapLayer, SixteenOrFewerObjectsAreAllListedInMapOrder) {
    // Sixteen is the largest map that needs no choice, and one is the smallest that can be played.
    for (int n : {16, 10, 1}) {
        SCOPED_TRACE(n);
        MapGame game;
        const std::string folder = "T" + std::to_string(n);
        const auto objects = grid(n, folder);
        game.write({.folder = folder, .objects = objects});
        ASSERT_NE(game.start(folder), nullptr);
        // Equal vectors mean equal order: when everything fits, the list isn't shuffled.
        EXPECT_EQ(game.listed(), idsOf(objects));
        for (GameMapSprite* s : game.sprites()) EXPECT_TRUE(s->isTarget());
    }
}

TEST(GameMapLayer, FindingIndexTwoMovesTheLastEntryIntoItsPlace) {
    MapGame game;
    game.write({.folder = "T16", .objects = grid(16, "T16")});
    GameScene* scene = game.start("T16");
    ASSERT_NE(scene, nullptr);
    const auto before = game.listed();
    // Entry 2 is taken because it lies in the middle. Finding the last entry would give the same
    // result whether the list closes the gap by moving one entry or by shifting them all.
    game.tapObject(before[2]);
    auto after = before;
    // Entry 15 goes into slot 2 and the list shrinks to 15. Entries 0, 1 and 3 to 14 keep their
    // indexes, which matters to whatever refers to an entry by index, such as the item pages and
    // the skill bonus.
    after[2] = before[15];
    after.pop_back();
    EXPECT_EQ(game.listed(), after);
    EXPECT_EQ(game.map()->getRemovedNamesList()->entries(), std::vector<std::string>{before[2]});
    // The scene counted the find and the item pages dropped entry 2.
    EXPECT_EQ(scene->getHitCount(), 1);
    EXPECT_EQ(scene->getUILayer()->getItemList()->entryCount(), 15u);
}

TEST(GameMapLayer, AFindScalesAndFadesFor0_4SecondsWithItsSoundAndParticle) {
    MapGame game;
    game.write({.folder = "T3", .objects = grid(3, "T3")});
    ASSERT_NE(game.start("T3"), nullptr);
    GameMapSprite* s = game.sprite("T3_02");
    // Measured before the tap, since the find starts to scale the sprite and its bounding box
    // grows with it.
    const engine::Rect box = s->getBoundingBox();
    game.tapObject("T3_02");
    // The sprite is disabled at once, not at the end of the fade, so a second tap during the
    // animation can't find it again.
    EXPECT_FALSE(s->isEnabled());
    EXPECT_EQ(game.soundCount("sounds/tap_correct.mp3"), 1u);
    EXPECT_EQ(game.soundCount("sounds/skill_bonus.mp3"), 0u);
    auto found = particles(game.map(), GameMapLayer::FOUND_PARTICLE_Z_ORDER);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getPosition(), Vec2(box.midX(), box.midY()));
    EXPECT_TRUE(found[0]->isAutoRemoveOnFinish());

    // Half of the 0.4 s. The bounds are wide because time advances in whole frames and the tap
    // itself uses some of it.
    game.run().runSeconds(0.2);
    EXPECT_TRUE(s->isVisible());
    EXPECT_GT(s->getScale(), 1.1f);
    EXPECT_LT(s->getScale(), 1.4f);
    EXPECT_GT(s->getOpacity(), 60);
    EXPECT_LT(s->getOpacity(), 200);
    // 0.2 + 0.25 = 0.45 s, just past the end of the fade.
    game.run().runSeconds(0.25);
    // Gone from sight, still in the batch.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getParent(), game.map()->getObjectBatch());
    // A tap where it was is now a tap on the bare picture.
    game.tapObject("T3_02");
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 1u);
    // Still two of three: the tap on the hidden sprite counted as an error and removed nothing.
    EXPECT_EQ(game.listed().size(), 2u);
}

TEST(GameMapLayer, TheHighlightedEntryEarnsTheSkillBonus) {
    MapGame game;
    game.write({.folder = "T6", .objects = grid(6, "T6")});
    GameScene* scene = game.start("T6");
    ASSERT_NE(scene, nullptr);
    // Sets the highlighted entry by hand. It is an index into the displayed list, so the tap below
    // must take the id from that same position.
    GameScene::s_uSkillBonusIndex = 3;
    game.tapObject(game.listed()[3]);
    EXPECT_EQ(game.soundCount("sounds/skill_bonus.mp3"), 1u);
    EXPECT_EQ(game.soundCount("sounds/tap_correct.mp3"), 0u);
    // This is the first find of the game, so the whole score is the bonus.
    EXPECT_EQ(scene->getScoringSystem()->getFinalScore(), ScoringSystem::SKILL_BONUS);
    // Another entry is an ordinary find.
    game.tapObject(game.listed()[0]);
    EXPECT_EQ(game.soundCount("sounds/tap_correct.mp3"), 1u);
}

TEST(GameMapLayer, TheLastFindEndsTheGameWhenItsFadeOutEnds) {
    MapGame game;
    game.write({.folder = "T2", .objects = grid(2, "T2")});
    GameScene* scene = game.start("T2");
    ASSERT_NE(scene, nullptr);
    game.tapObject("T2_01");
    // Lets the first fade-out end on its own, which shows that a finished fade doesn't close the
    // game while an entry is left.
    game.run().runSeconds(0.5);
    EXPECT_FALSE(scene->isFinished());
    game.tapObject("T2_02");
    EXPECT_TRUE(game.listed().empty());
    // An empty list isn't the end yet; the scene finishes when the last fade-out does.
    EXPECT_FALSE(scene->isFinished());
    // A hint asked for during the last fade-out does nothing.
    scene->onTips();
    EXPECT_TRUE(particles(game.map(), GameMapLayer::HINT_PARTICLE_Z_ORDER).empty());
    // 0.3 s is short of the 0.4 s fade, and the 0.15 s added below carries it to 0.45 s.
    game.run().runSeconds(0.3);
    EXPECT_FALSE(scene->isFinished());
    game.run().runSeconds(0.15);
    EXPECT_TRUE(scene->isFinished());
    auto* panel = dynamic_cast<GameFinishLayer*>(scene->getChildByTag(GameScene::PANEL_TAG));
    ASSERT_NE(panel, nullptr);
    // The finish panel has several types, and GameOver is the one a completed level must not show.
    EXPECT_NE(panel->getType(), GameFinishType::GameOver);
}

TEST(GameMapLayer, TwoQuickFindsEndTheGameWithTheLastFadeOut) {
    MapGame game;
    game.write({.folder = "TQ", .objects = grid(2, "TQ")});
    GameScene* scene = game.start("TQ");
    ASSERT_NE(scene, nullptr);
    game.tapObject("TQ_01");
    // With the first find at 0 s and the second at 0.2 s, the fades end at about 0.4 s and 0.6 s.
    // The checks below fall at about 0.45 s and 0.65 s, one after each end.
    game.run().runSeconds(0.2);
    game.tapObject("TQ_02");
    // The first fade-out ends with nothing left to find: the game waits for
    // the second.
    game.run().runSeconds(0.25);
    EXPECT_FALSE(game.sprite("TQ_01")->isVisible());
    EXPECT_FALSE(scene->isFinished());
    game.run().runSeconds(0.2);
    EXPECT_TRUE(scene->isFinished());
}

TEST(GameMapLayer, ObjectsArePlacedByTheirCentreInBothProfiles) {
    // (100, 50) with a 40 x 60 picture: twice the map position plus half the
    // picture in the 2048 profile.
    for (bool is2048 : {false, true}) {
        SCOPED_TRACE(is2048 ? "2048" : "1024");
        MapGame game(is2048);
        // With framesAtProfileScale off the picture is 40 x 60 in both profiles, so only the map
        // position doubles: 100 + 20 = 120 and 50 + 30 = 80, against 200 + 20 = 220 and 100 + 30 =
        // 130.
        game.write({.folder = "TP", .objects = {{"TP_01", 100, 50, 40, 60}}, .framesAtProfileScale = false});
        ASSERT_NE(game.start("TP"), nullptr);
        GameMapSprite* s = game.sprite("TP_01");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getPosition(), is2048 ? Vec2(220, 130) : Vec2(120, 80));
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(s->getTag(), GameMapLayer::OBJECT_TAG);
    }
}

TEST(GameMapLayer, DecorationsLoopTheirAnimationAtTheirMapPosition) {
    for (bool is2048 : {false, true}) {
        SCOPED_TRACE(is2048 ? "2048" : "1024");
        MapGame game(is2048);
        game.write({.folder = "TA", .objects = grid(3, "TA"), .animations = AnimationGroup::One});
        ASSERT_NE(game.start("TA"), nullptr);
        engine::Sprite* decoration = nullptr;
        for (engine::Node* child : game.map()->getBackgroundSprite()->getChildren())
            if (child->getLocalZOrder() == GameMapLayer::ANIMATION_Z_ORDER)
                decoration = dynamic_cast<engine::Sprite*>(child);
        ASSERT_NE(decoration, nullptr);
        // Unlike the objects, a decoration is placed by its lower left corner, so no half picture
        // is added: (300, 500) simply doubles to (600, 1000).
        EXPECT_EQ(decoration->getAnchorPoint(), Vec2(0, 0));
        EXPECT_EQ(decoration->getPosition(), is2048 ? Vec2(600, 1000) : Vec2(300, 500));
        EXPECT_TRUE(decoration->isFlippedX());
        EXPECT_EQ(game.map()->getAnimationFilePath(), "maps/TA/TA_anim.xml");
        // Two frames of 0.1 s, looped: the picture keeps changing.
        engine::SpriteFrame* first = decoration->getSpriteFrame();
        game.run().runSeconds(0.1);
        EXPECT_NE(decoration->getSpriteFrame(), first);
        game.run().runSeconds(0.1);
        // Two steps of 0.1 s bring a loop of two frames back to where it started.
        EXPECT_EQ(decoration->getSpriteFrame(), first);
    }
}

TEST(GameMapLayer, FailuresMakeNoLevelAndSayWhy) {
    // "what" labels the case in a failure message and "line" is the log text that must name the
    // cause.
    struct Case {
        const char* what;
        maptest::LevelData level;
        const char* line;
    };
    // Each level lacks one thing and is otherwise complete, so the logged line can only come from
    // that lack. An Animation group that is there but empty fails the level, whereas a map without
    // the group still builds.
    const std::vector<Case> cases = {
        {"no BGObject group",
         {.folder = "F1", .objects = grid(2, "F1"), .withBGObjectGroup = false},
         "Can't find a group named BGObjects!"},
        {"an empty BGObject group",
         {.folder = "F0", .objects = grid(2, "F0"), .emptyBGObjectGroup = true},
         "The group named BGObject has no objects!"},
        {"no background picture",
         {.folder = "F2", .objects = grid(2, "F2"), .withBackgroundPicture = false},
         "Can't create background sprite! maps/F2/F2_bg.jpg"},
        {"no Objects group",
         {.folder = "F3", .objects = grid(2, "F3"), .withObjectsGroup = false},
         "Can't find a group named Objects!"},
        {"an empty Objects group", {.folder = "F4", .objects = {}}, "The group named Objects has no objects!"},
        {"an empty Animation group",
         {.folder = "F5", .objects = grid(2, "F5"), .animations = AnimationGroup::Empty},
         "The group named Animation has no objects!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MapGame game;
        game.write(c.level);
        // Cleared after the files are written, so the line found below was logged by this attempt
        // to create the scene.
        game.run().log().clear();
        EXPECT_EQ(GameScene::create(game.indexOf(c.level.folder), SearchMode::Picture), nullptr);
        EXPECT_TRUE(game.run().log().contains(c.line));
        // The game must still be able to run a frame after the failed build.
        game.run().runFrames(1);
    }
}

TEST(GameMapLayer, AMissingMapObjectTextureOrErrorTipFrameMakesNoLevel) {
    {
        // Each block holds its own MapGame, so its files and caches are gone before the next one
        // starts.
        MapGame game;
        game.write({.folder = "F6", .objects = grid(2, "F6")});
        // Removed after write() has laid down the complete level, so everything but the map is in
        // place. The purge that follows stops FileUtils from answering with the path it found
        // earlier.
        std::filesystem::remove(game.tree().path("maps/F6/F6.tmx"));
        engine::FileUtils::getInstance().purgeCachedEntries();
        EXPECT_EQ(GameScene::create(game.indexOf("F6"), SearchMode::Picture), nullptr);
        EXPECT_TRUE(game.run().log().contains("Can't load the tiled map maps/F6/F6.tmx"));
    }
    {
        // No texture for the object batch.
        MapGame game;
        game.write({.folder = "F8", .objects = grid(2, "F8")});
        std::filesystem::remove(game.tree().path("maps/F8/F8_word.png"));
        engine::FileUtils::getInstance().purgeCachedEntries();
        EXPECT_EQ(GameScene::create(game.indexOf("F8"), SearchMode::Picture), nullptr);
        EXPECT_TRUE(game.run().log().contains("Can't create the object batch over maps/F8/F8_word.png!"));
    }
    {
        // An in-game sheet without "ui04_wrong.png", found before the real one.
        MapGame game;
        game.write({.folder = "F7", .objects = grid(2, "F7")});
        // Only the sheet's content changes, not its name: the sheet still loads, and it is the
        // lookup of the single frame that fails.
        game.tree().sheet("in-game", {{"ui04_other.png", 8, 8, {1, 2, 3, 255}}});
        engine::FileUtils::getInstance().purgeCachedEntries();
        EXPECT_EQ(GameScene::create(game.indexOf("F7"), SearchMode::Picture), nullptr);
        EXPECT_TRUE(game.run().log().contains("Can't find the sprite frame ui04_wrong.png!"));
    }
}

TEST(GameMapLayer, ALevelWithoutAnimationsBuildsAndAMissingObjectPictureIsLeftOut) {
    MapGame game;
    // TM_03 stays in the map while its picture is left out of the sheet.
    game.write({.folder = "TM", .objects = grid(4, "TM"), .missingFrames = {"TM_03"}});
    ASSERT_NE(game.start("TM"), nullptr);
    EXPECT_TRUE(game.run().log().contains("this level have doesn't have any animation."));
    EXPECT_TRUE(game.run().log().contains("NAME=TM_03_w.png"));
    // The assertion only writes a line: the build goes on, and the object is skipped further up.
    EXPECT_TRUE(game.run().log().contains(
        "Assertion failed: Invalid spriteFrameName: TM_03_w.png (Classes/game/map/GameMapSprite, function "
        "createWithSpriteFrameName, line 21)"));
    EXPECT_TRUE(game.run().log().contains("Can't load TM_03_w.png sprite!"));
    // The object without a picture is left off the list as well. Were it listed, nobody could tap
    // it and the level could never end.
    EXPECT_EQ(game.listed(), (std::vector<std::string>{"TM_01", "TM_02", "TM_04"}));
    EXPECT_EQ(game.sprites().size(), 3u);
    EXPECT_TRUE(game.map()->getAnimationFilePath().empty());
    // The level can still be finished.
    for (const char* id : {"TM_01", "TM_02", "TM_04"}) game.tapObject(id);
    game.run().runSeconds(0.5);
    EXPECT_TRUE(game.scene()->isFinished());
}

TEST(GameMapLayer, TheHintPointsAtTheFirstListedObject) {
    MapGame game;
    // The centres are the map positions plus half of 40: (1320, 920) and (120, 320). They lie far
    // apart, so scrolling to the wrong object would show in the offset.
    game.write({.folder = "TH", .objects = {{"TH_01", 1300, 900, 40, 40}, {"TH_02", 100, 300, 40, 40}}});
    GameScene* scene = game.start("TH");
    ASSERT_NE(scene, nullptr);
    scene->onTips();
    auto hints = particles(game.map(), GameMapLayer::HINT_PARTICLE_Z_ORDER);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]->getPosition(), game.sprite("TH_01")->getPosition());
    EXPECT_TRUE(hints[0]->isAutoRemoveOnFinish());
    // 1320 of 1536 is past three quarters: the right edge; 920 of 1152 is
    // past the middle.
    const Vec2 offset = game.map()->getScrollView()->getContentOffset();
    // The picture is 1536 wide and the screen 1024, so 1024 - 1536 = -512 is as far as it can
    // scroll.
    EXPECT_FLOAT_EQ(offset.x, -512.f);
    // The vertical room is 1152 - 768 = 384. With 920 / 1152 = 0.799 the factor is 0.597, which
    // gives an offset of about -229.3.
    EXPECT_NEAR(offset.y, -384.f * (2 * 920.f / 1152.f - 1), 0.01f);
    // The object is on the screen now.
    const Vec2 at = MapGame::screenPointOf(game.sprite("TH_01"));
    EXPECT_GT(at.x, 0);
    EXPECT_LT(at.x, 1024);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 768);
}

TEST(GameMapLayer, TheHintSkipsAFoundObjectOfTheSameId) {
    MapGame game;
    game.write({.folder = "TI", .objects = {{"TI_X", 100, 300, 40, 40}, {"TI_X", 900, 600, 40, 40}}});
    GameScene* scene = game.start("TI");
    ASSERT_NE(scene, nullptr);
    // Taps by position, at the centre of the first object (100 + 20, 300 + 20), because the id
    // alone doesn't tell the two apart.
    game.run().tap(game.screenPointOfPicture({120, 320}));
    game.run().runSeconds(0.5);
    // Two objects of one id are two entries, and a find removes just one of them.
    ASSERT_EQ(game.listed(), std::vector<std::string>{"TI_X"});
    // The first TI_X of the map is found and hidden: the hint shows the other.
    scene->onTips();
    auto hints = particles(game.map(), GameMapLayer::HINT_PARTICLE_Z_ORDER);
    ASSERT_EQ(hints.size(), 1u);
    // The centre of the second object: (900 + 20, 600 + 20).
    EXPECT_EQ(hints[0]->getPosition(), Vec2(920, 620));
}

TEST(GameMapLayer, ObjectsAreFoundInTheZoomedPicture) {
    MapGame game;
    game.write({.folder = "TZ", .objects = {{"TZ_01", 400, 300, 40, 40}, {"TZ_02", 600, 500, 40, 40}}});
    ASSERT_NE(game.start("TZ"), nullptr);
    game.run().pinch({512, 400}, 100, 300);
    ASSERT_FLOAT_EQ(game.map()->getScrollView()->getZoomScale(), 1.5f);
    // Just inside the zoomed picture's edge (20 of 40 units from the centre
    // is 30 points on the screen): found.
    const Vec2 centre = MapGame::screenPointOf(game.sprite("TZ_02"));
    // 28 points lie inside the zoomed half width of 30 but outside the unzoomed 20, so a hit test
    // that ignored the zoom would miss here.
    game.run().tap(centre + Vec2(28, 0));
    EXPECT_EQ(game.listed(), std::vector<std::string>{"TZ_01"});
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
}

TEST(GameMapLayer, TheBackKeyPausesTheGame) {
    MapGame game;
    game.write({.folder = "TB", .objects = grid(3, "TB")});
    GameScene* scene = game.start("TB");
    ASSERT_NE(scene, nullptr);
    game.run().pressBack();
    EXPECT_TRUE(scene->isPaused());
    EXPECT_NE(scene->getChildByTag(GameScene::PANEL_TAG), nullptr);
    // With the panel up the key is the panel's: it closes, and the map does
    // not open it again.
    game.run().pressBack();
    // Time for the panel to go away, and for a second panel to show up if the map had answered the
    // same key press.
    game.run().runSeconds(1);
    EXPECT_EQ(scene->getChildByTag(GameScene::PANEL_TAG), nullptr);
}

TEST(GameMapLayer, AFindDoesNotSwallowTheNextWrongTap) {
    MapGame game;
    game.write({.folder = "TS", .objects = grid(3, "TS")});
    ASSERT_NE(game.start("TS"), nullptr);
    game.tapObject("TS_01");
    EXPECT_EQ(game.listed().size(), 2u);
    EXPECT_FALSE(game.map()->getErrorTip()->isVisible());
    // Finding an object asks the view to skip its error tip for that touch. The request must be
    // used up by now, or the next real miss would pass in silence.
    EXPECT_FALSE(game.map()->getScrollView()->isSkippingErrorTip());
    // The bare picture, away from every object.
    game.run().tap({900, 700});
    EXPECT_TRUE(game.map()->getErrorTip()->isVisible());
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 1u);

    // A finger that drags the map from an object ends on the object (it
    // moved with the picture): found, though the view saw a drag. The skip
    // request it made is not left behind for the next tap either.
    const Vec2 at = MapGame::screenPointOf(game.sprite("TS_02"));
    // Ten steps of 10 points. The first is spent on taking the touch over, so the content moves 90
    // while the finger moves 100, and the finger ends 10 points from the object's centre.
    game.run().drag({at, at - Vec2(100, 0)}, 10);
    // (The view takes the touch over at its first move, 10 points in.)
    EXPECT_NEAR(game.map()->getScrollView()->getContentOffset().x, -90.f, 0.5f);
    EXPECT_EQ(game.listed().size(), 1u);
    // Unchanged from the miss before the drag: the drag itself made no error.
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 1u);
    game.run().tap({900, 700});
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 2u);
}

TEST(GameMapLayer, AFingerThatStartsOnAnObjectDragsTheMap) {
    MapGame game;
    game.write({.folder = "TD", .objects = {{"TD_01", 600, 500, 60, 60}}});
    ASSERT_NE(game.start("TD"), nullptr);
    STMapScrollView* view = game.map()->getScrollView();
    ASSERT_EQ(view->getContentOffset(), Vec2(0, 0));
    const Vec2 at = MapGame::screenPointOf(game.sprite("TD_01"));
    game.run().touchDown(0, at);
    // Ten moves of (20, 10) each, (200, 100) in all. The first only starts the tracking, which
    // leaves (180, 90) for the content.
    for (int i = 1; i <= 10; ++i) game.run().touchMove(0, at - Vec2(20.f * float(i), 10.f * float(i)));
    // The view tracks the touch from its first move: the content follows
    // the finger from there.
    const Vec2 moved = view->getContentOffset();
    EXPECT_NEAR(moved.x, -180.f, 0.5f);
    EXPECT_NEAR(moved.y, -90.f, 0.5f);
    // The finger is now (20, 10) away from the object's centre, inside the half size of 30, so
    // lifting it here counts as a find.
    game.run().touchUp(0, at - Vec2(200, 100));
    EXPECT_EQ(game.soundCount("sounds/tap_error.mp3"), 0u);
    // The object moved with the picture, under the finger: found.
    EXPECT_TRUE(game.listed().empty());
}

TEST(GameMapLayer, AResumedGameKeepsItsListsAndLeavesOutWhatWasFound) {
    MapGame game;
    game.write({.folder = "TR", .objects = grid(20, "TR")});
    GameScene* scene = game.start("TR");
    ASSERT_NE(scene, nullptr);
    const std::string third = "TR_03";
    // The map's third object is found, if it is listed; else the first listed.
    std::string found = game.sprite(third)->isTarget() ? third : game.listed()[0];
    game.tapObject(found);
    // The index is into the list as it stands after the first find.
    game.tapObject(game.listed()[4]);
    // Both lists are copied before leaving, because the map layer goes away with its scene.
    const auto displayed = game.listed();
    const auto removed = game.map()->getRemovedNamesList()->entries();
    // Both fade-outs end first, so this is the plain case of leaving with nothing in motion.
    game.run().runSeconds(0.5);
    scene->returnToHome();
    // Lets the change of scene take place before the snapshot is used.
    game.run().runFrames(2);
    ASSERT_TRUE(GameScene::hasSnapshot());

    GameScene* resumed = GameScene::recovery();
    ASSERT_NE(resumed, nullptr);
    // A recovered scene isn't on show yet; it has to be run before the lists and sprites are read
    // through the game.
    game.run().runScene(resumed);
    game.run().runFrames(1);
    EXPECT_EQ(game.listed(), displayed);
    EXPECT_EQ(game.map()->getRemovedNamesList()->entries(), removed);
    // Twenty minus the two found. The four unlisted objects are built again and remain wrong taps.
    EXPECT_EQ(game.sprites().size(), 18u);
    // In a running game a found sprite stays in the batch, only hidden; in a resumed one it isn't
    // created at all.
    for (const std::string& id : removed) EXPECT_EQ(game.sprite(id), nullptr) << id;
    for (GameMapSprite* s : game.sprites())
        EXPECT_EQ(s->isTarget(), std::find(displayed.begin(), displayed.end(), s->getObjectId()) != displayed.end());
    // A resumed game waits for the player instead of running on at once.
    EXPECT_TRUE(resumed->isPaused());
}

TEST(GameMapLayer, LeavingDuringTheLastFadeOutResumesIntoTheFinish) {
    MapGame game;
    game.write({.folder = "TL", .objects = grid(2, "TL")});
    GameScene* scene = game.start("TL");
    ASSERT_NE(scene, nullptr);
    game.tapObject("TL_01");
    game.tapObject("TL_02");
    // Home before the fade-outs end: the map goes with its scene, the fades
    // with it.
    scene->returnToHome();
    // Longer than a fade-out: had one survived its scene, it would have ended in this time.
    game.run().runSeconds(1.0);
    ASSERT_TRUE(GameScene::hasSnapshot());
    GameScene* resumed = GameScene::recovery();
    ASSERT_NE(resumed, nullptr);
    game.run().runScene(resumed);
    game.run().runFrames(1);
    EXPECT_TRUE(game.sprites().empty());
    // No fade-out is left that could end the game, so the resumed scene has to act on the empty
    // list itself. Otherwise the player would face a map with nothing to find.
    EXPECT_TRUE(resumed->isFinished());
}

TEST(GameMapLayer, AResumedLevelWithTwoObjectsOfOneIdStaysFinishable) {
    MapGame game;
    game.write({.folder = "TT",
                .objects = {{"TT_A", 100, 300, 40, 40},
                            {"TT_X", 300, 300, 40, 40},
                            {"TT_X", 500, 300, 40, 40},
                            {"TT_B", 700, 300, 40, 40}}});
    GameScene* scene = game.start("TT");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(game.listed(), (std::vector<std::string>{"TT_A", "TT_X", "TT_X", "TT_B"}));
    // The second TT_X of the map is found.
    game.run().tap(game.screenPointOfPicture({520, 320}));
    // The list is searched by id, so the first matching entry, index 1, is the one removed even
    // though the second picture was tapped. TT_B moves from the end into its place, which gives A,
    // B, X.
    EXPECT_EQ(game.listed(), (std::vector<std::string>{"TT_A", "TT_B", "TT_X"}));
    scene->returnToHome();
    game.run().runFrames(2);

    GameScene* resumed = GameScene::recovery();
    ASSERT_NE(resumed, nullptr);
    game.run().runScene(resumed);
    game.run().runFrames(1);
    // One TT_X is left out, one stays, and it is a target.
    int xs = 0;
    for (GameMapSprite* s : game.sprites())
        if (s->getObjectId() == "TT_X") {
            ++xs;
            EXPECT_TRUE(s->isTarget());
        }
    EXPECT_EQ(xs, 1);
    // The recovered scene is paused, so it must be resumed before taps can find anything.
    resumed->resumeGame();
    game.run().runFrames(1);
    for (const char* id : {"TT_X", "TT_A", "TT_B"}) game.tapObject(id);
    EXPECT_TRUE(game.listed().empty());
    // Past the last 0.4 s fade-out, which is what ends the game.
    game.run().runSeconds(0.5);
    EXPECT_TRUE(resumed->isFinished());
}

}  // namespace
