/*
 * Every factory ends in createWithArray, which builds the menu, moves it to (0, 0) and returns it
 * autoreleased, or returns null when the engine's init fails.
 */
#include "widgets/STButtonMenu.h"

using namespace engine;

STButtonMenu* STButtonMenu::create() { return createWithArray({}); }

STButtonMenu* STButtonMenu::createWithItem(MenuItem* item) {
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

STButtonMenu* STButtonMenu::createWithItems(MenuItem* first, std::initializer_list<MenuItem*> rest) {
    std::vector<MenuItem*> items;
    // A null first item gives an empty menu even when others follow; with first = a and rest = {b,
    // null, c} the menu holds a and b.
    if (first) {
        items.push_back(first);
        for (MenuItem* item : rest) {
            if (!item) break;
            items.push_back(item);
        }
    }
    return createWithArray(items);
}

STButtonMenu* STButtonMenu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new STButtonMenu();
    if (!menu->initWithArray(items)) {
        menu->release();
        return nullptr;
    }
    menu->setPosition(0, 0);
    menu->autorelease();
    return menu;
}

void STButtonMenu::resumeEnable(float) { setEnabled(true); }
