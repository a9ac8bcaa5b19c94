#include "scenes/HomeLayer.h"

#include "engine/Log.h"
#include "engine/Scene.h"

engine::Scene* HomeLayer::scene(bool withResume) {
    engine::Scene* node = engine::Scene::create();
    if (!node) return nullptr;
    node->setTag(SCENE_TAG);
    if (HomeLayer* layer = create(withResume)) node->addChild(layer, SCREEN_Z_ORDER);
    return node;
}

HomeLayer* HomeLayer::create(bool withResume) {
    auto* layer = new HomeLayer(withResume);
    return engine::autoreleased(layer, layer->init());
}

bool HomeLayer::init() { return engine::Layer::init(); }
bool HomeLayer::initWithoutResume() { engine::logLine("HomeLayer", "not yet built"); return true; }
bool HomeLayer::initWithResume() { engine::logLine("HomeLayer", "not yet built"); return true; }
void HomeLayer::resetLayoutToWithoutResume() {}
void HomeLayer::onButtonClicked(engine::Object*) {}
void HomeLayer::onKeyBackClicked() {}
void HomeLayer::quit(engine::Node*) {}
bool HomeLayer::addCornerButtons(bool) { return true; }
void HomeLayer::removeCornerButtons() {}
