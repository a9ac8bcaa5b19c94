#include "GameState.h"

#include "AppDelegate.h"
#include "AppGlobal.h"
#include "LoadingLayer.h"
#include "engine/KeyValueStore.h"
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
    AppDelegate::setGameScenePauser({});
    namespaceST::STUserDefault::resetPathForTests();
    engine::KeyValueStore::destroyInstance();
    ProjectPage::reset();
}

}  // namespace GameState
