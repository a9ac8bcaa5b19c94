#pragma once
// A layer of menu items that turns touches into item activations.
//
// Geometry: the menu covers the window (its content size), ignores its
// anchor point and sits at (0, 0) by default, so its position is the origin
// of its items' coordinates: with the menu at (0, 0) an item placed at
// (x, y) is at (x, y) of the menu's parent.
//
// Touches (one single-touch listener at the menu's scene-graph priority,
// swallowing what it claims): the menu tracks one touch at a time. A touch
// that begins, while no other is tracked, on an enabled and visible item of
// an enabled menu whose ancestors are all visible is claimed and selects the
// item (the front-most item under the finger). While it moves, the item is
// selected when the finger is over it and unselected when it is not. When it
// ends over the item, the item is unselected and activated (its callback
// runs); ending elsewhere, or a cancel, only unselects it. Other fingers are
// not claimed while a touch is tracked, so they reach the listeners behind.
//
//     auto* menu = Menu::create({playItem, settingsItem});
//     layer->addChild(menu);

#include <initializer_list>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/Touch.h"

namespace engine {

class Event;

class Menu : public Layer {
public:
    static Menu* create();
    // Null entries are skipped.
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);

    bool init() override;
    virtual bool initWithArray(const std::vector<MenuItem*>& items);

    // Adds an item in front of the others.
    void addItem(MenuItem* item);

    // A disabled menu claims no new touches (a touch already tracked goes on).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    bool isTrackingTouch() const { return bool(trackedTouch_); }
    // The item of the tracked touch (selected or not), or null.
    MenuItem* getTrackedItem() const { return trackedItem_.get(); }

    // Lines the items up through the menu's origin, centred on it, in the
    // order they were added (top to bottom, left to right).
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    // The front-most enabled, visible item under the world point, or null.
    MenuItem* itemForWorldPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;
    void onExit() override;

protected:
    Menu() = default;

private:
    void registerTouchListener();
    void stopTracking();
    std::vector<MenuItem*> items() const;

    bool enabled_ = true;
    RefPtr<TouchListener> listener_;
    RefPtr<Touch> trackedTouch_;
    RefPtr<MenuItem> trackedItem_;
};

}  // namespace engine
