/*
 * Takes the game's globals and singletons down in a fixed order, so that a piece goes while the
 * stores it writes to still exist. The game's own pieces come first, then the launch hooks and the
 * host, and the engine's audio, key-value store and file lookup last.
 */
#include "GameState.h"

#include "AnimationPacker/AnimatePacker.h"
#include "AppGlobal.h"
#include "LoadingLayer.h"
#include "RunSeed.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "game/map/GameMapLayer.h"
#include "game/map/STMapScrollView.h"
#include "host/HostServices.h"
#include "host/Interstitial.h"
#include "scenes/GameScene.h"
#include "scenes/ProjectPage.h"
#include "utilities/AudioHelper.h"
#include "utilities/STResManager.h"
#include "utilities/STUserDefault.h"
#include "widgets/BackStack.h"
#include "widgets/STButton.h"

namespace GameState {

void reset() {
    // The helper stores the volumes as it goes: before the stores do.
    AudioHelper::destroy();

    AppGlobal::reset();
    STButton::s_b_DelayEnable = false;
    BackStack::destroy();
    namespaceST::STUserDefault::destroy();
    namespaceST::STResManager::destroy();

    // The game scene's class-wide values and the map's shared pieces.
    GameScene::discardSnapshot();
    // The class-wide values are reset one by one because they outlive the scene objects; a new one
    // needs its own line here.
    GameScene::s_uSkillBonusIndex = GameScene::NO_SKILL_BONUS;
    GameScene::s_PlayedLevels = 0;
    RunSeed::reset();
    AnimatePacker::destroyInstance();
    GameMapLayer::resetSharedTouchState();
    STMapScrollView::resetSharedTouchState();
    ProjectPage::reset();

    // The launch hooks.
    LoadingLayer::setFailureObserver({});
    host::Interstitial::getInstance()->reset();
    host::installHost(nullptr);

    engine::AudioEngine::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // File lookup isn't destroyed like the two engine singletons above: the instance stays and its
    // three settings are emptied in place.
    files.setSearchPaths({});
    files.setResourceRoot("");
    files.setWritablePath("");
}

}  // namespace GameState
