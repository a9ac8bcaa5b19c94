/*
 * Supplies the base page: a cell, window-sized when made by create, with a background layer behind
 * its content and hooks that do nothing until a subclass overrides them.
 */
#include "widgets/STPage.h"

#include "engine/Director.h"

using namespace engine;

STPage* STPage::create() { return create({0, 0, 0, 0}); }

STPage* STPage::create(const Color4B& color) {
    const Size win = Director::getInstance().getWinSize();
    auto* page = new STPage();
    return autoreleased(page, page->initWithColor(color, win.width, win.height));
}

bool STPage::initWithColor(const Color4B& color, float width, float height) {
    if (!TableViewCell::init()) return false;
    ColorLayer* background = ColorLayer::create(color, width, height);
    if (!background) return false;
    background_ = background;
    addChild(background);
    // Taken from the layer rather than from the arguments, so page and background agree in size.
    setContentSize(background->getContentSize());
    return true;
}

void STPage::refreshPage(unsigned) {}

void STPage::reset() {}

Node* STPage::onClickedPage(Touch*) { return nullptr; }
