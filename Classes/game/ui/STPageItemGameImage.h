#pragma once
// A page of the item list in the Picture and Silhouette modes: rows x columns
// framed pictures (the list uses one row of five). Cell k of page p shows
// item picture p * rows * columns + k, or is hidden past the end of the list;
// the skill bonus's highlighted entry shows the highlighted frame.

#include <vector>

#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include "widgets/STPage.h"

class STGameUIPicture;

class STPageItemGameImage : public STPage {
public:
    using Pictures = std::vector<engine::RefPtr<engine::SpriteFrame>>;

    // `items` belongs to the item list and must outlive the page. Null when a
    // cell can't be made.
    static STPageItemGameImage* create(const Pictures* items, const engine::Size& pageSize, unsigned rows,
                                       unsigned columns, unsigned pageIndex, const engine::Color4B& color);

    using STPage::initWithColor;
    virtual bool initWithColor(const engine::Color4B& color, const engine::Size& pageSize, unsigned pageIndex);
    void refreshPage(unsigned pageIndex) override;

    const std::vector<STGameUIPicture*>& getCells() const { return cells_; }

protected:
    STPageItemGameImage(const Pictures* items, unsigned rows, unsigned columns)
        : rows_(rows), columns_(columns), items_(items) {}

private:
    unsigned rows_;
    unsigned columns_;
    engine::Size cellSize_;
    const Pictures* items_;                // not owned
    std::vector<STGameUIPicture*> cells_;  // children of the background
};
