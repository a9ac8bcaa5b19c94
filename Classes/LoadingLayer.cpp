#include "LoadingLayer.h"

#include <utility>

#include "AppGlobal.h"
#include "STSystemFunction.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/InstantActions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "utilities/CSVParse.h"
#include "utilities/PersistentRecords.h"

namespace {

constexpr const char* kTag = "LoadingLayer";
// The tag of the bar's waiting sequence, stopped once the catalogue is in.
constexpr int kWaitActionTag = 1;

LoadingLayer::NextSceneFactory& nextSceneFactory() {
    static LoadingLayer::NextSceneFactory factory;
    return factory;
}

LoadingLayer::FailureObserver& failureObserver() {
    static LoadingLayer::FailureObserver observer;
    return observer;
}

}  // namespace

void LoadingLayer::setNextSceneFactory(NextSceneFactory factory) { nextSceneFactory() = std::move(factory); }

void LoadingLayer::setFailureObserver(FailureObserver observer) { failureObserver() = std::move(observer); }

void LoadingLayer::reportFailure(const std::string& reason) {
    if (failureObserver()) failureObserver()(reason);
}

engine::Scene* LoadingLayer::createPlaceholderScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->setName("placeholder");
    return scene;
}

engine::Scene* LoadingLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LoadingLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingLayer* LoadingLayer::create() {
    auto* layer = new LoadingLayer();
    return engine::autoreleased(layer, layer->init());
}

LoadingLayer::~LoadingLayer() = default;

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    loadMapInfos();
    return true;
}

// ---- the tables ----

bool LoadingLayer::readLevelCatalogue() {
    AppGlobal::stAllLevelsInformation = AppGlobal::LevelArray::create();
    auto table = CSVParse::create(kCataloguePath);
    if (!table) {
        engine::logLine(kTag, "Can't load CSV file: %s", kCataloguePath);
        return false;
    }
    for (unsigned row = 1; row < table->getRows(); ++row) {
        AppGlobal::TextDictionary* record = AppGlobal::TextDictionary::create();
        for (const char* key : {"location", "folderid", "resid", "background", "thumbnail"})
            record->setValue(key, table->getDatas(row, key));
        AppGlobal::stAllLevelsInformation->add(record);
    }
    return true;
}

bool LoadingLayer::readMapsConfig() {
    AppGlobal::stMapsConfig = AppGlobal::TextDictionary::create();
    auto table = CSVParse::create(kMapsConfigPath);
    if (!table) {
        engine::logLine(kTag, "Can't load MapsConfig file: %s", kMapsConfigPath);
        return false;
    }
    AppGlobal::stMapsConfig->setValue("Version", table->getDatas(1, "Version"));
    AppGlobal::stMapsConfig->setValue("Capacity", table->getDatas(1, "Capacity"));
    return true;
}

bool LoadingLayer::readStrings() {
    AppGlobal::stAllStrings = AppGlobal::TextDictionary::create();
    auto table = CSVParse::create(kStringsPath);
    if (!table) {
        engine::logLine(kTag, "Can't load CSV file: %s", kStringsPath);
        return false;
    }
    for (unsigned row = 1; row < table->getRows(); ++row)
        AppGlobal::stAllStrings->setValue(table->getDatas(row, "id"), table->getDatas(row, "Name"));
    return true;
}

// ---- the steps ----

void LoadingLayer::loadMapInfos() {
    engine::Action* wait = runAction(engine::Sequence::create({engine::DelayTime::create(0.1f), engine::DelayTime::create(100.f)}));
    wait->setTag(kWaitActionTag);

    if (!readLevelCatalogue()) {
        reportFailure(std::string("can't read ") + kCataloguePath);
        return;
    }
    if (!readMapsConfig()) {
        reportFailure(std::string("can't read ") + kMapsConfigPath);
        return;
    }

    stopActionByTag(kWaitActionTag);
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { load(); })}));
}

void LoadingLayer::load() {
    if (!readStrings()) {
        reportFailure(std::string("can't read ") + kStringsPath);
        return;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), engine::DelayTime::create(0.3f),
                                        engine::DelayTime::create(0.5f), engine::DelayTime::create(0.3f),
                                        engine::CallFunc::create([this] { onLoadFinish(); })}));
}

void LoadingLayer::onLoadFinish() {
    engine::Scene* next = nextSceneFactory() ? nextSceneFactory()() : nullptr;
    if (!next) next = createPlaceholderScene();
    if (next) engine::Director::getInstance().replaceScene(next);

    // The player has played before: the host may show its news.
    if (!PersistentRecords::isFirstPlayGame()) STSystemFunction().doNewsBlast();
}
