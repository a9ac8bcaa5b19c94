#pragma once
// A page of the item list in the Word mode: rows x columns display names (the
// list uses two rows of three), filled along the top row first, left to
// right. The skill bonus's highlighted entry is written in light yellow; a
// name too long for its cell is drawn smaller.

#include <string>
#include <vector>

#include "AppGlobal.h"
#include "engine/Types.h"
#include "game/map/NamesList.h"
#include "widgets/STPage.h"

class STGameUILabelTTF;

class STPageItemGameLabel : public STPage {
public:
    // The highlighted entry's colour; the others are white.
    static constexpr engine::Color4B HIGHLIGHT_COLOR{255, 252, 172, 255};
    static constexpr engine::Color4B PLAIN_COLOR{255, 255, 255, 255};
    static constexpr int LABEL_Z_ORDER = 100;
    // The share of its cell's width a word may take; a longer word is drawn
    // smaller to fit.
    static constexpr float CELL_FILL = 0.94f;

    // `names` (object ID -> display name; may be null: no names) and `items`
    // (the display names list) must outlive the page. Null when a label
    // can't be made.
    static STPageItemGameLabel* create(const AppGlobal::TextDictionary* names, const NamesList* items,
                                       const engine::Size& pageSize, unsigned rows, unsigned columns,
                                       unsigned pageIndex, const engine::Color4B& color);

    using STPage::initWithColor;
    virtual bool initWithColor(const engine::Color4B& color, const engine::Size& pageSize, unsigned pageIndex);
    void refreshPage(unsigned pageIndex) override;

    const std::vector<STGameUILabelTTF*>& getCells() const { return cells_; }

protected:
    STPageItemGameLabel(const AppGlobal::TextDictionary* names, const NamesList* items, unsigned rows, unsigned columns)
        : rows_(rows), columns_(columns), items_(items), names_(names) {}

private:
    void fitToCell(STGameUILabelTTF* label) const;

    unsigned rows_;
    unsigned columns_;
    engine::Size cellSize_;
    const NamesList* items_;                  // not owned
    std::vector<STGameUILabelTTF*> cells_;    // children of the background
    const AppGlobal::TextDictionary* names_;  // not owned
};
