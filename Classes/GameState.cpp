#include "GameState.h"

#include "AppDelegate.h"
#include "AppGlobal.h"
#include "host/HostServices.h"
#include "host/Interstitial.h"
#include "LoadingLayer.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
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

    // The launch hooks.
    LoadingLayer::setNextSceneFactory({});
    LoadingLayer::setFailureObserver({});
    AppDelegate::setGameScenePauser({});
    host::Interstitial::getInstance()->reset();
    host::installHost(nullptr);

    engine::AudioEngine::destroyInstance();
    engine::KeyValueStore::destroyInstance();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    files.setSearchPaths({});
    files.setResourceRoot("");
    files.setWritablePath("");
}

}  // namespace GameState
