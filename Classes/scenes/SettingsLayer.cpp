#include "scenes/SettingsLayer.h"

#include "engine/Log.h"

SettingsLayer* SettingsLayer::create(bool fromPause) {
    auto* layer = new SettingsLayer(fromPause);
    return engine::autoreleased(layer, layer->init());
}

SettingsLayer* SettingsLayer::createWithColor(const engine::Color4B& color, bool fromPause) {
    auto* layer = new SettingsLayer(fromPause);
    return engine::autoreleased(layer, layer->initWithColor(color));
}

bool SettingsLayer::initWithColor(const engine::Color4B& color) {
    return CoverLayer::initWithColor(color) && createFrame();
}
bool SettingsLayer::createFrame() { engine::logLine("SettingsLayer", "not yet built"); return true; }
void SettingsLayer::onCloseClicked(engine::Node*) { onKeyBackClicked(); }
void SettingsLayer::onCloseClicked1(float) { onCloseClicked(nullptr); }
void SettingsLayer::onSliderChanged(engine::Node*) {}
void SettingsLayer::onShareClicked(engine::Node*) {}
void SettingsLayer::onDeleteClicked(engine::Node*) {}
void SettingsLayer::deleteUserData(engine::Node*) {}
void SettingsLayer::onNoClicked(engine::Node*) {}
void SettingsLayer::onAlertDialogClosed(engine::Node*) {}
void SettingsLayer::setButtonsEnable(bool) {}
