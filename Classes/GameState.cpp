#include "GameState.h"

#include "AnimationPacker/AnimatePacker.h"
#include "AppGlobal.h"
#include "LoadingLayer.h"
#include "RunSeed.h"
#include "engine/KeyValueStore.h"
#include "game/map/GameMapLayer.h"
#include "game/map/STMapScrollView.h"
#include "scenes/GameScene.h"
#include "scenes/ProjectPage.h"
#include "utilities/STUserDefault.h"
#include "widgets/BackStack.h"
#include "widgets/STButton.h"

namespace GameState {

void reset() {
    AppGlobal::resetForTests();
    BackStack::purge();
    STButton::s_b_DelayEnable = false;
    LoadingLayer::setFailureObserver({});
    GameScene::discardSnapshot();
    GameScene::s_uSkillBonusIndex = GameScene::NO_SKILL_BONUS;
    GameScene::s_PlayedLevels = 0;
    RunSeed::reset();
    namespaceST::STUserDefault::resetPathForTests();
    engine::KeyValueStore::destroyInstance();
    AnimatePacker::destroyInstance();
    GameMapLayer::resetSharedTouchState();
    STMapScrollView::resetSharedTouchState();
    ProjectPage::reset();
}

}  // namespace GameState
