/*
 * A layer that turns one touch at a time into a press on one of its items. onTouchBegan picks the
 * topmost item under the touch, onTouchMoved keeps its selected look in step with the finger, and
 * onTouchEnded activates it if the finger is still over it. The tracked touch and item are set and
 * cleared together, which is why the handlers use the item after checking only the touch. Leaving
 * the stage ends the tracking without activating anything.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithArray(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray(std::vector<MenuItem*>{item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    return autoreleased(m, m->initWithArray(items));
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    enabled_ = true;
    for (MenuItem* item : items)
        if (item) addItem(item);
    return true;
}

void Menu::addItem(MenuItem* item) {
    if (!item) return;
    // The number of children so far serves as z, so with only items added this way a later one
    // lies above and is hit first.
    addChild(item, int(getChildrenCount()));
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> out;
    for (auto& c : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(c)) out.push_back(item);
    return out;
}

// Stacks the items downwards, centred on the menu's origin. Heights 40 and 60 with padding 10 give
// a total of 110, so y starts at 55 and the centres land at 35 and -25. Starting the sum at
// -padding cancels the gap after the last item. The sums hold for items with a centred anchor, as
// MenuItem sets it.
void Menu::alignItemsVertically(float padding) {
    const auto list = items();
    float height = -padding;
    for (MenuItem* item : list) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (MenuItem* item : list) {
        const float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

// The same sum from left to right: widths 40 and 60 with padding 10 start at x = -55 and put the
// centres at -35 and 25.
void Menu::alignItemsHorizontally(float padding) {
    const auto list = items();
    float width = -padding;
    for (MenuItem* item : list) width += item->getContentSize().width * item->getScaleX() + padding;
    float x = -width / 2;
    for (MenuItem* item : list) {
        const float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

MenuItem* Menu::itemForWorldPoint(const Vec2& worldPoint) const {
    const auto& children = getChildren();
    // Children are sorted in drawing order, so walking backwards finds the item the player sees on
    // top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

// ---- touches ----

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (!touch || trackedTouch_ || !enabled_) return false;
    // A hidden ancestor hides the menu too, though the menu's own flag may still say visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForWorldPoint(touch->getLocation());
    if (!item) return false;
    trackedTouch_ = touch;
    trackedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!trackedTouch_ || touch != trackedTouch_.get()) return;
    MenuItem* item = trackedItem_.get();
    // The item may have left the menu during the touch, and then it no longer counts as hit.
    const bool over = item->getParent() == this && item->containsWorldPoint(touch->getLocation());
    if (over && !item->isSelected()) item->selected();
    else if (!over && item->isSelected()) item->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!trackedTouch_ || touch != trackedTouch_.get()) return;
    RefPtr<Menu> self(this);  // the callback may remove the menu
    RefPtr<MenuItem> item = trackedItem_;
    // Tracking is cleared before the callback runs, so if the callback removes the menu, onExit
    // finds nothing left to cancel.
    trackedTouch_ = nullptr;
    trackedItem_ = nullptr;
    const bool over = item->getParent() == this && item->containsWorldPoint(touch->getLocation());
    item->unselected();
    if (over) item->activate();
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!trackedTouch_ || touch != trackedTouch_.get()) return;
    stopTracking();
}

void Menu::stopTracking() {
    RefPtr<MenuItem> item = trackedItem_;
    trackedTouch_ = nullptr;
    trackedItem_ = nullptr;
    if (item) item->unselected();
}

// ---- listener and stage ----

void Menu::registerTouchListener() {
    // onEnter runs on every return to the stage, and a listener that is still registered must not
    // be added twice.
    if (listener_ && listener_->isRegistered()) return;
    listener_ = TouchListener::createForHandlers(this);
    Director::getInstance().eventDispatcher().addListener(listener_.get(), this);
}

void Menu::onEnter() {
    Layer::onEnter();
    registerTouchListener();
}

void Menu::onExit() {
    // A menu off the stage hears no more of its touch.
    stopTracking();
    Layer::onExit();
}

}  // namespace engine
