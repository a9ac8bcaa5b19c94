#pragma once
// One page of the level selection: up to nine levels in a three-by-three
// grid, slot 0 top left, slot 8 bottom right. Each slot has a frame (in the
// frame batch, z 1), the level's thumbnail (z 3) and, for a playable level,
// a row of three stars (in the star batch, z 5); a level beyond the
// player's progress gets a dark veil over its thumbnail instead of stars.
// Each frame carries a LevelMapItem (the level's catalogue index and whether
// it is playable) as its user object.
//
//     LevelMapPage* page = LevelMapPage::create(pageSize, engine::Color4B(0, 0, 0, 0));
//     page->refreshPage(1);   // levels 9 to 17, once

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include "widgets/STPage.h"

class LevelMapPage : public STPage {
public:
    static constexpr const char* BATCH_TEXTURE = "choose-map.pvr.ccz";
    static constexpr size_t BATCH_CAPACITY = 29;
    static constexpr const char* FRAME_FRAME = "ui03_frame.png";
    static constexpr const char* EMPTY_STAR_FRAME = "ui03_star_u.png";
    static constexpr const char* STAR_FRAME = "ui03_star.png";
    // Thumbnails and stars carry this tag; reset() removes the page
    // layer's children that have it.
    static constexpr int CONTENT_TAG = 40;
    static constexpr int FRAME_BATCH_Z = 1;
    static constexpr int THUMBNAIL_Z = 3;
    static constexpr int STAR_BATCH_Z = 5;
    static constexpr unsigned SLOTS = 9;

    // Null when the set-up fails.
    static LevelMapPage* create(const engine::Size& size, const engine::Color4B& color);

    // The page layer of that colour and size, both batches and the three
    // frames; false when any of them can't be made.
    virtual bool initWithColor(const engine::Color4B& color, const engine::Size& size);

    // Fills the page with the levels 9p to 9p + 8 of page p, once.
    void refreshPage(unsigned index) override;
    // Empties the page; the next refreshPage fills it again.
    void reset() override;
    // The visible frame sprite under the touch, or null.
    engine::Node* onClickedPage(engine::Touch* touch) override;

    bool isRefreshed() const { return refreshed_; }
    const std::vector<engine::Vec2>& getSlotCentres() const { return slotCentres_; }
    engine::SpriteBatchNode* getFrameBatch() const { return frameBatch_; }
    engine::SpriteBatchNode* getStarBatch() const { return starBatch_; }

protected:
    LevelMapPage() = default;
    using STPage::initWithColor;

private:
    // One level in its slot; false when the page must stop here.
    bool fillSlot(unsigned slot, unsigned level);

    std::vector<engine::Vec2> slotCentres_;
    std::string pathBuffer_;
    engine::Size cellSize_;
    engine::RefPtr<engine::SpriteFrame> frameFrame_;
    engine::RefPtr<engine::SpriteFrame> emptyStarFrame_;
    engine::RefPtr<engine::SpriteFrame> starFrame_;
    engine::SpriteBatchNode* frameBatch_ = nullptr;  // a child of the page layer
    engine::SpriteBatchNode* starBatch_ = nullptr;   // a child of the page layer
    bool refreshed_ = false;
};
