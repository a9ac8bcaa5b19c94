#pragma once
// The toolkit's menu: the engine's menu placed at (0, 0), so that its items'
// positions are coordinates of the menu's parent. Touch handling is the
// engine menu's (one touch at a time; an item is activated when the touch
// that selected it ends over it).
//
//     auto* menu = STButtonMenu::create(previousItem, nextItem, nullptr);
//     strip->addChild(menu);

#include <initializer_list>
#include <vector>

#include "engine/Menu.h"

class STButtonMenu : public engine::Menu {
public:
    static STButtonMenu* create();
    // The items up to the first null (a null-terminated list).
    template <class... More>
    static STButtonMenu* create(engine::MenuItem* item, More... more) {
        return createWithItems(item, {static_cast<engine::MenuItem*>(more)...});
    }
    static STButtonMenu* createWithItem(engine::MenuItem* item);
    // The first item, then the rest up to the first null.
    static STButtonMenu* createWithItems(engine::MenuItem* first, std::initializer_list<engine::MenuItem*> rest);
    static STButtonMenu* createWithArray(const std::vector<engine::MenuItem*>& items);

    // Enables the menu again (a one-shot timer callback; the time is ignored).
    void resumeEnable(float elapsed);

protected:
    STButtonMenu() = default;
};
