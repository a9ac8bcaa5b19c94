// GameState::reset puts every process-wide piece back as it was before the
// launch: a piece that a test (or a run) left set is not seen by the next.

#include <gtest/gtest.h>

#include <memory>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "AppDelegate.h"
#include "AppGlobal.h"
#include "GameState.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "game/map/GameSaveHelper.h"
#include "host/HostServices.h"
#include "host/Interstitial.h"
#include "scenes/GameScene.h"
#include "utilities/AudioHelper.h"
#include "utilities/STResManager.h"
#include "utilities/STUserDefault.h"
#include "widgets/BackStack.h"
#include "widgets/CoverLayer.h"
#include "widgets/STButton.h"

namespace {

// Sets process-wide pieces by hand, calls GameState::reset() once and then checks them one by one
// against their starting values. The host below answers its calls with nothing, so it can be
// installed merely to see whether the reset removes it. The order matters in two places: a piece
// has to be set before the reset for its later check to mean something, and the file layer needs a
// writable folder again before the two stores are asked for, because they open their files there.
struct QuietHost : host::HostServices {
    void sendEvent(const std::string&, const std::string&) override {}
    void sendEvent(const std::string&, const host::EventParameters&) override {}
    void openURL(const std::string&) override {}
    void showPolicy() override {}
    void hiddenRect() override {}
    void sendEmail(const std::string&, const std::string&) override {}
    void rateUs() override {}
    void doNewsBlast() override {}
};

TEST(GameState, ResetPutsEveryPieceBack) {
    gametest::GameRunner run({.profile2048 = true});
    testsupport::TempDir other;

    // Everything set, as a run leaves it.
    ASSERT_TRUE(AppGlobal::IS_2048);
    // An assertion and not a mere expectation: were the level list absent here, the check for its
    // absence after the reset would pass and prove nothing.
    ASSERT_TRUE(AppGlobal::stAllLevelsInformation);
    STButton::s_b_DelayEnable = true;
    engine::Scene* scene = engine::Scene::create();
    run.runScene(scene);
    scene->addChild(CoverLayer::create());
    ASSERT_EQ(BackStack::sharedBackStack()->size(), 1u);
    ASSERT_NE(namespaceST::STUserDefault::getInstance(), nullptr);
    engine::KeyValueStore::getInstance().setIntegerForKey("n", 1);
    ASSERT_NE(AudioHelper::getInstance(), nullptr);
    GameScene::s_PlayedLevels = 3;
    GameScene::s_uSkillBonusIndex = 2;
    // The global is a raw pointer and this test never deletes the object, so from here on the
    // helper is left to the reset.
    s_pGameSaveHelper = new GameSaveHelper(nullptr, nullptr, SearchMode::Word, "L01", "maps/L01", nullptr, 0.f, 0);
    host::installHost(std::make_unique<QuietHost>());
    host::Interstitial::getInstance()->show("Mode_Interstitial");

    GameState::reset();

    EXPECT_FALSE(AppGlobal::IS_2048);
    EXPECT_EQ(AppGlobal::UI_SCALE, 0.f);
    EXPECT_FALSE(AppGlobal::stAllLevelsInformation);
    EXPECT_FALSE(AppGlobal::stMapsConfig);
    EXPECT_FALSE(AppGlobal::stAllStrings);
    EXPECT_FALSE(STButton::s_b_DelayEnable);
    EXPECT_EQ(BackStack::sharedBackStack()->size(), 0u);
    EXPECT_EQ(namespaceST::STUserDefault::getXMLFilePath(), "");
    EXPECT_EQ(host::currentHost(), nullptr);
    EXPECT_EQ(host::Interstitial::getInstance()->getName(), "");
    auto& files = engine::FileUtils::getInstance();
    EXPECT_TRUE(files.searchPaths().empty());
    // With no search path left, a bare file name resolves to the empty string.
    EXPECT_EQ(files.fullPathForFilename("in-game.plist"), "");

    // The stores open afresh in the folder of the moment.
    files.setWritablePath(other.path());
    // The 1 stored under "n" before the reset went to the run's own folder, so a store opened in
    // the other folder has no such key and returns the default 0.
    EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey("n", 0), 0);
    ASSERT_NE(namespaceST::STUserDefault::getInstance(), nullptr);
    EXPECT_EQ(namespaceST::STUserDefault::getXMLFilePath(), other.path() + "/STUserDefault.xml");

    // The game scene's class-wide values and its snapshot.
    EXPECT_EQ(GameScene::s_PlayedLevels, 0);
    EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
    EXPECT_FALSE(GameScene::hasSnapshot());
    // The stores were opened again in the second folder, so they are dropped once more before that
    // folder's object goes out of scope.
    GameState::reset();
}

}  // namespace
