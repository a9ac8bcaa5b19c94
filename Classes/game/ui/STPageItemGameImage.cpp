/*
 * Lays out a fixed grid of picture cells once, then fills it for whichever page is asked for. The
 * cells are kept in cells_ in the order they were made, and refreshPage turns a cell's place there
 * into an entry of the shared picture list. Showing another page therefore reuses the same cells.
 */
#include "game/ui/STPageItemGameImage.h"

#include "game/ui/STGameUIPicture.h"
#include "scenes/GameScene.h"

using namespace engine;

STPageItemGameImage* STPageItemGameImage::create(const Pictures* items, const Size& pageSize, unsigned rows,
                                                 unsigned columns, unsigned pageIndex, const Color4B& color) {
    auto* page = new STPageItemGameImage(items, rows, columns);
    return autoreleased(page, page->initWithColor(color, pageSize, pageIndex));
}

bool STPageItemGameImage::initWithColor(const Color4B& color, const Size& pageSize, unsigned pageIndex) {
    // Refused before the divisions below, which need both counts to be above zero.
    if (rows_ == 0 || columns_ == 0) return false;
    if (!STPage::initWithColor(color, pageSize.width, pageSize.height)) return false;
    cellSize_ = Size(pageSize.width / float(columns_), pageSize.height / float(rows_));
    for (unsigned r = 0; r < rows_; ++r) {
        for (unsigned c = 0; c < columns_; ++c) {
            auto* cell = STGameUIPicture::create(STGameUIPicture::FRAME, STGameUIPicture::HIGHLIGHT_FRAME);
            if (!cell) return false;
            // Row 0 takes the lower half of a two-row page and row 1 the upper; a single row sits
            // at mid-height.
            const float y = (r % 2 == 0) ? cellSize_.height / 2 : cellSize_.height * 1.5f;
            cell->setPosition(cellSize_.width * float(c) + cellSize_.width / 2, y);
            getBackground()->addChild(cell);
            cells_.push_back(cell);
        }
    }
    // Has to follow the loops, as it fills only cells already in cells_.
    refreshPage(pageIndex);
    return true;
}

void STPageItemGameImage::refreshPage(unsigned pageIndex) {
    const size_t count = items_ ? items_->size() : 0;
    for (size_t k = 0; k < cells_.size(); ++k) {
        STGameUIPicture* cell = cells_[k];
        // With one row of five, cell 3 of page 2 shows entry 2 * 1 * 5 + 3 = 13.
        const size_t entry = size_t(pageIndex) * rows_ * columns_ + k;
        if (entry >= count) {
            cell->setVisible(false);
            continue;
        }
        // Shown again explicitly, as an earlier refresh may have hidden this cell.
        cell->setVisible(true);
        cell->refreshPicture((*items_)[entry].get());
        cell->setChecked(entry == GameScene::s_uSkillBonusIndex);
    }
}
