#pragma once
// The record a level-selection frame carries as its user object: the
// level's catalogue index (the ItemCell index the pager reports) and whether
// the level is within the player's progress.
//
//     frame->setUserObject(LevelMapItem::create(level, playable));

#include "widgets/ItemCell.h"

class LevelMapItem : public ItemCell {
public:
    static LevelMapItem* create(unsigned level, bool playable);
    LevelMapItem(unsigned level, bool playable) : ItemCell(level), playable_(playable) {}

    bool isPlayable() const { return playable_; }

private:
    bool playable_;
};
