/*
 * Builds the loading screen and then moves it along with the progress bar's own actions. init
 * loads the sheets, lays out the picture and the bar, and calls loadMapInfos; from there a
 * CallFunc at the end of each bar sequence leads on to load and then to onLoadFinish, which swaps
 * in the home scene. The bar kept in m_pProgress is what the steps share, and loadMapInfos and
 * load return at once while it is null. A table that can't be read ends the chain, because its
 * step returns before it queues the next sequence.
 */
#include "LoadingLayer.h"

#include <utility>

#include "AppGlobal.h"
#include "Catalogue.h"
#include "DisplayProfile.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/Log.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "host/STSystemFunction.h"
#include "scenes/HomeLayer.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STUILayer.h"

namespace {

constexpr const char* kTag = "LoadingLayer";
// The tag of the bar's waiting sequence, stopped once the catalogue is in.
constexpr int kWaitActionTag = 1;

// One observer for the whole process, made on first use. It is returned by reference so that the
// setter can assign to it and reportFailure sees the change.
LoadingLayer::FailureObserver& failureObserver() {
    static LoadingLayer::FailureObserver observer;
    return observer;
}

}  // namespace

void LoadingLayer::setFailureObserver(FailureObserver observer) { failureObserver() = std::move(observer); }

void LoadingLayer::reportFailure(const std::string& reason) {
    if (failureObserver()) failureObserver()(reason);
}

engine::Scene* LoadingLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LoadingLayer* layer = create()) scene->addChild(layer);
    return scene;
}

// init runs while the arguments are evaluated, so its result is known before autoreleased decides
// between the layer and null.
LoadingLayer* LoadingLayer::create() {
    auto* layer = new LoadingLayer();
    return engine::autoreleased(layer, layer->init());
}

LoadingLayer::~LoadingLayer() = default;

void LoadingLayer::loadSharedSheets() {
    auto& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithFile("load-home.plist");
    frames.addSpriteFramesWithFile("pop-window.plist");
}

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;

    // Must come before the createWithSpriteFrameName calls below, which look their pictures up by
    // name in the shared frame cache.
    loadSharedSheets();

    engine::Director& director = engine::Director::getInstance();
    const engine::Size visible = director.getVisibleSize();
    const engine::Vec2 origin = director.getVisibleOrigin();

    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    if (!background) {
        engine::logLine(kTag, "Can't load the picture %s", kBackgroundPicture);
        reportFailure(std::string("can't load the picture ") + kBackgroundPicture);
        return false;
    }
    background->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(background);

    STUILayer* ui = STUILayer::createZ();
    if (!ui) return false;
    addChild(ui);

    // The bar's frame, the caption and the bar itself, from load-home.
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName("ui09_bar_bg.png");
    engine::Sprite* caption = engine::Sprite::createWithSpriteFrameName("ui09_loading.png");
    engine::Sprite* barPicture = engine::Sprite::createWithSpriteFrameName("ui09_bar.png");
    // A missing bar picture leaves the bar null, so the one check below covers all three frames.
    engine::ProgressTimer* bar = barPicture ? engine::ProgressTimer::create(barPicture) : nullptr;
    if (!frame || !caption || !bar) {
        engine::logLine(kTag, "Can't show the loading bar: frames of load-home.plist are missing");
        reportFailure("the loading bar's frames (load-home.plist) are missing");
        return false;
    }
    const float middle = origin.x + visible.width / 2;
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setPosition(middle, AppGlobal::byProfile(690.f, 345.f));
    ui->addChild(frame);
    caption->setPosition(middle, AppGlobal::byProfile(600.f, 300.f));
    ui->addChild(caption);

    // Fills from left to right, starting at 5 percent.
    bar->setType(engine::ProgressType::Bar);
    // A midpoint x of 0 pins the left edge, and a change rate of 0 in y keeps the bar at full
    // height whatever the percentage.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    // The bar is a child of its frame, so its position is in the frame's own coordinates: a 400 x
    // 40 frame would put it at (200, 20).
    const engine::Size frameSize = frame->getContentSize();
    bar->setPosition(frameSize.width / 2, frameSize.height / 2);
    bar->setPercentage(5);
    frame->addChild(bar);
    // Has to be set before loadMapInfos, which gives up without a bar.
    m_pProgress = bar;

    // A table missing here doesn't make init fail: the layer is still created and stays on show
    // with its bar waiting.
    loadMapInfos();
    return true;
}

// ---- the tables ----

// ---- the steps ----

void LoadingLayer::loadMapInfos() {
    engine::ProgressTimer* bar = m_pProgress.get();
    if (!bar) return;  // only a layer that made its bar loads
    // Shows only when a table below is missing: stopped otherwise before the
    // first frame is drawn.
    engine::Action* wait = bar->runAction(
        engine::Sequence::create({engine::ProgressTo::create(0.1f, 50), engine::DelayTime::create(100.f)}));
    wait->setTag(kWaitActionTag);

    // Returning from either failure below leaves the waiting sequence running, which is what
    // carries the bar from 5 to 50 percent.
    if (!Catalogue::readLevelCatalogue()) {
        reportFailure(std::string("can't read ") + Catalogue::kCataloguePath);
        return;
    }
    if (!Catalogue::readMapsConfig()) {
        reportFailure(std::string("can't read ") + Catalogue::kMapsConfigPath);
        return;
    }

    // Stopped before the next sequence starts, or two ProgressTo actions would set the percentage
    // at the same time.
    bar->stopActionByTag(kWaitActionTag);
    bar->runAction(
        engine::Sequence::create({engine::ProgressTo::create(0.5f, 50), engine::CallFunc::create([this] { load(); })}));
}

void LoadingLayer::load() {
    if (!m_pProgress) return;
    if (!Catalogue::readStrings()) {
        reportFailure(std::string("can't read ") + Catalogue::kStringsPath);
        return;
    }
    // These steps add up to 0.5 + 0.3 + 0.5 + 0.3 = 1.6 s, after the 0.5 s that led here.
    m_pProgress->runAction(engine::Sequence::create(
        {engine::ProgressTo::create(0.5f, 85), engine::DelayTime::create(0.3f), engine::ProgressTo::create(0.5f, 100),
         engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { onLoadFinish(); })}));
}

// Without a home scene the loading screen simply stays, and the news check below still runs.
void LoadingLayer::onLoadFinish() {
    if (engine::Scene* home = HomeLayer::scene(false)) engine::Director::getInstance().replaceScene(home);

    // The player has played before: the host may show its news.
    if (!PersistentRecords::isFirstPlayGame()) host::STSystemFunction().doNewsBlast();
}
