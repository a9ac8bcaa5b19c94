#include "AppDelegate.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "LoadingLayer.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "utilities/STResManager.h"

namespace {
AppDelegate::GameScenePauser& pauser() {
    static AppDelegate::GameScenePauser installed;
    return installed;
}
}  // namespace

void AppDelegate::setGameScenePauser(GameScenePauser p) { pauser() = std::move(p); }

bool AppDelegate::chooses2048Profile(engine::Platform platform, float frameWidth, float frameHeight) {
    return AppGlobal::chooses2048Profile(platform, frameWidth, frameHeight);
}

bool AppDelegate::applicationDidFinishLaunching() {
    // The view exists as soon as the scene runner does, and there is no
    // frame-statistics display to switch off.
    engine::Director& director = engine::Director::getInstance();
    engine::Application& application = engine::Application::getInstance();
    engine::View& view = director.view();

    application.setAnimationInterval(1.0f / 60.0f);

    const engine::Size frame = view.getFrameSize();
    const bool is2048 = AppGlobal::chooses2048Profile(application.getPlatform(), frame.width, frame.height);

    srand48(long(std::time(nullptr)));

    AppGlobal::applyDisplayProfile(is2048);
    engine::FileUtils::getInstance().setSearchPaths(namespaceST::STResManager::getInstance()->getFileSearchPath());

    director.runScene(LoadingLayer::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Application::getInstance().stopDrawing();
    auto& audio = engine::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.stopAllEffects();
    engine::Scene* running = engine::Director::getInstance().runningScene();
    if (running && running->getTag() == GAME_SCENE_TAG && pauser()) pauser()(running);
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Application::getInstance().startDrawing();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
