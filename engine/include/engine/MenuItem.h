#pragma once
// Items of a menu: nodes that can be selected (pressed), unselected and
// activated. An enabled item calls its callback with itself when activated;
// a disabled one does nothing and the menu never selects it.
//
//   MenuItem          the base: callback, enabled, selected
//   MenuItemSprite    shows a normal, a selected and a disabled node
//                     (usually sprites); its size is the normal node's
//   MenuItemImage     a MenuItemSprite made from image files or sprite-frame
//                     names (in MenuItemImage.h)
//
// Items are anchored at their centre by default. A menu hit-tests an item in
// the item's own space, so scale and rotation count.
//
//     auto* play = MenuItemSprite::create(normalSprite, pressedSprite,
//                                         nodeCallback(this, &HomeLayer::onButtonClicked));
//     play->setTag(100);

#include "engine/Node.h"
#include "engine/NodeCallback.h"
#include "engine/RefPtr.h"

namespace engine {

class MenuItem : public Node {
public:
    static MenuItem* create(NodeCallback callback = {});

    bool init() override;
    virtual bool initWithCallback(NodeCallback callback);

    void setCallback(NodeCallback callback) { callback_ = std::move(callback); }
    const NodeCallback& getCallback() const { return callback_; }

    // Calls the callback with this item, when enabled.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Whether the world point lies in the item's content rectangle (edges
    // included).
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

private:
    NodeCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemSprite : public MenuItem {
public:
    // `normal` is required; `selected` and `disabled` may be null (the
    // normal node is shown instead).
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, NodeCallback callback = {});
    static MenuItemSprite* create(Node* normal, Node* selected, NodeCallback callback = {});

    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, NodeCallback callback);

    // Each image becomes a child anchored at its lower-left corner at (0, 0);
    // the normal image also sets the item's size.
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImages();

    RefPtr<Node> normal_;
    RefPtr<Node> selectedImage_;
    RefPtr<Node> disabled_;
};

}  // namespace engine
