#include "game/ui/STPageItemGameLabel.h"

#include "game/ui/STGameUILabelTTF.h"
#include "scenes/GameScene.h"

using namespace engine;

STPageItemGameLabel* STPageItemGameLabel::create(const AppGlobal::TextDictionary* names, const NamesList* items,
                                                 const Size& pageSize, unsigned rows, unsigned columns,
                                                 unsigned pageIndex, const Color4B& color) {
    auto* page = new STPageItemGameLabel(names, items, rows, columns);
    return autoreleased(page, page->initWithColor(color, pageSize, pageIndex));
}

bool STPageItemGameLabel::initWithColor(const Color4B& color, const Size& pageSize, unsigned pageIndex) {
    if (rows_ == 0 || columns_ == 0) return false;
    if (!STPage::initWithColor(color, pageSize.width, pageSize.height)) return false;
    cellSize_ = Size(pageSize.width / float(columns_), pageSize.height / float(rows_));
    // Rows from the top down, so the cells run along the top row first.
    for (unsigned r = rows_; r-- > 0;) {
        for (unsigned c = 0; c < columns_; ++c) {
            auto* label = STGameUILabelTTF::create("", Size(0, 0));
            if (!label) return false;
            const float y = (r % 2 == 0) ? cellSize_.height / 2 : cellSize_.height * 1.5f;
            label->setPosition(cellSize_.width * float(c) + cellSize_.width / 2, y);
            getBackground()->addChild(label, LABEL_Z_ORDER);
            cells_.push_back(label);
        }
    }
    refreshPage(pageIndex);
    return true;
}

void STPageItemGameLabel::fitToCell(STGameUILabelTTF* label) const {
    // A long name (many languages have them) would run into its neighbours
    // and be cut at the list's edge: it is drawn smaller, just inside its cell.
    const float room = cellSize_.width * CELL_FILL;
    const float width = label->getContentSize().width;
    label->setScale(width > room && width > 0 ? room / width : 1.f);
}

void STPageItemGameLabel::refreshPage(unsigned pageIndex) {
    const size_t count = items_ ? items_->count() : 0;
    for (size_t k = 0; k < cells_.size(); ++k) {
        STGameUILabelTTF* label = cells_[k];
        const size_t entry = size_t(pageIndex) * rows_ * columns_ + k;
        if (entry >= count) {
            label->setVisible(false);
            continue;
        }
        label->setString("");
        label->setVisible(true);
        const std::string& id = items_->at(entry);
        // Without the names table (a level without "DisplayName.csv") the
        // word stays empty rather than showing the raw object ID.
        label->setString(names_ ? names_->valueForKey(id) : std::string());
        fitToCell(label);
        // The node's name says which object the word stands for.
        label->setName(id);
        label->setTextColor(entry == GameScene::s_uSkillBonusIndex ? HIGHLIGHT_COLOR : PLAIN_COLOR);
    }
}
