/*
 * Items that can be pressed: the base class holds the callback and the enabled and selected flags,
 * and MenuItemSprite adds up to three child nodes as pictures. A menu calls selected and
 * unselected while a touch goes on and activate when it ends over the item. Each change of state
 * or picture in MenuItemSprite ends in updateImages, which leaves one picture visible at most.
 */
#include "engine/MenuItem.h"

#include "engine/Log.h"

namespace engine {

// ---- MenuItem ----

MenuItem* MenuItem::create(NodeCallback callback) {
    auto* item = new MenuItem();
    return autoreleased(item, item->initWithCallback(std::move(callback)));
}

bool MenuItem::init() { return initWithCallback({}); }

bool MenuItem::initWithCallback(NodeCallback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<MenuItem> keep(this);  // the callback may remove the item
    // Calling a copy keeps the running function alive even if the call changes callback_.
    NodeCallback callback = callback_;
    callback(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The point is taken into the item's own space, so a turned or scaled item is hit where it is
// drawn.
bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(local);
}

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, NodeCallback callback) {
    auto* item = new MenuItemSprite();
    return autoreleased(item, item->initWithNormalSprite(normal, selected, disabled, std::move(callback)));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, NodeCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, NodeCallback callback) {
    if (!normal) {
        ENGINE_LOG("MenuItemSprite: no normal image");
        return false;
    }
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Asking for the picture already in the slot changes nothing. The old picture is removed with
// cleanup, and null just empties the slot.
void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its hold before the image leaves its old parent, whose count might be the
    // last one.
    slot = image;
    if (image) {
        if (image->getParent()) image->removeFromParent(false);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    updateImages();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image);
    // The normal picture alone sets the size, and so the touch area; the other pictures do not
    // change it.
    if (normal_) setContentSize(normal_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

// A disabled item without a disabled picture shows the normal one, even while selected. An
// enabled, selected item without a selected picture does the same.
void MenuItemSprite::updateImages() {
    Node* shown = normal_.get();
    if (!isEnabled()) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected() && selectedImage_) {
        shown = selectedImage_.get();
    }
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

}  // namespace engine
