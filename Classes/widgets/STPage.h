#pragma once
// One page of a pager: a table-view cell whose first child is a colour
// layer (the background) that gives the page its size. Subclasses draw
// their content for a page index in refreshPage() and resolve taps in
// onClickedPage().
//
//     class LevelMapPage : public STPage {
//         void refreshPage(unsigned index) override;      // fill for page `index`
//         engine::Node* onClickedPage(engine::Touch* touch) override;  // node with an ItemCell, or null
//     };

#include "engine/ColorLayer.h"
#include "engine/TableViewCell.h"
#include "engine/Touch.h"
#include "engine/Types.h"

class STPage : public engine::TableViewCell {
public:
    // A window-sized page with a fully transparent background.
    static STPage* create();
    // A window-sized page with that background colour.
    static STPage* create(const engine::Color4B& color);

    // Makes the background (a colour layer of that colour and size), adds it
    // as the first child and gives the page its size. False when the layer
    // can't be made.
    virtual bool initWithColor(const engine::Color4B& color, float width, float height);
    // Redraws the page for a page index; nothing in the base.
    virtual void refreshPage(unsigned index);
    // Called when the pager takes the page back; nothing in the base.
    void reset() override;
    // The node under the touch (carrying an ItemCell as its user object), or
    // null; always null in the base.
    virtual engine::Node* onClickedPage(engine::Touch* touch);

    engine::ColorLayer* getBackground() const { return background_; }

protected:
    STPage() = default;

    engine::ColorLayer* background_ = nullptr;  // a child
};
