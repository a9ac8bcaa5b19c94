#include "AppDelegate.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "LoadingLayer.h"
#include "RunSeed.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "scenes/GameScene.h"
#include "utilities/STResManager.h"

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

    RunSeed::seedAtLaunch();  // the time, or the tester's --seed

    AppGlobal::applyDisplayProfile(is2048);
    engine::FileUtils::getInstance().setSearchPaths(namespaceST::STResManager::getInstance()->getFileSearchPath());

    engine::Scene* first = firstScene_ ? firstScene_() : LoadingLayer::scene();
    if (!first) return false;
    director.runScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Application::getInstance().stopDrawing();
    auto& audio = engine::AudioEngine::getInstance();
    audio.pauseBackgroundMusic();
    audio.stopAllEffects();
    engine::Scene* running = engine::Director::getInstance().runningScene();
    if (!running || running->getTag() != GAME_SCENE_TAG) return;
    // Tag 11 marks a game scene; a scene that only carries the tag is left alone.
    if (auto* game = dynamic_cast<GameScene*>(running)) game->pauseGame();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Application::getInstance().startDrawing();
    engine::AudioEngine::getInstance().resumeBackgroundMusic();
}
