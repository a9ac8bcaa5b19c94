/*
 * Fills one page of the level selection with framed thumbnails, veils and stars. Set-up makes two
 * sprite batches, fetches the shared frames and works out nine slot centres; refreshPage then
 * turns the page index into level indices and calls fillSlot for each slot until one returns
 * false. The frame sprite doubles as the tap target: fillSlot hangs the level's record on it, and
 * onClickedPage returns the frame under the finger. reset empties the page so that it can be
 * filled again.
 */
#include "scenes/LevelMapPage.h"

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/LevelMapItem.h"
#include "utilities/PersistentRecords.h"

using namespace engine;

namespace {
constexpr const char* kTag = "LevelMapPage";
// The veil over a thumbnail of a level the player can't play yet.
constexpr Color4B kVeilColor{0, 0, 0, 120};
// Where the star row sits above the frame's bottom, in frame heights.
constexpr float kStarRowLift = 0.15f;
}  // namespace

LevelMapPage* LevelMapPage::create(const Size& size, const Color4B& color) {
    auto* page = new LevelMapPage();
    return autoreleased(page, page->initWithColor(color, size));
}

bool LevelMapPage::initWithColor(const Color4B& color, const Size& size) {
    if (!STPage::initWithColor(color, size.width, size.height)) return false;

    // Frames and stars come from one texture, so each kind is drawn as a batch with its own
    // z-order. Thumbnails have separate images and go straight onto background_.
    frameBatch_ = SpriteBatchNode::create(BATCH_TEXTURE, BATCH_CAPACITY);
    starBatch_ = SpriteBatchNode::create(BATCH_TEXTURE, BATCH_CAPACITY);
    if (!frameBatch_ || !starBatch_) return false;
    background_->addChild(frameBatch_, FRAME_BATCH_Z);
    background_->addChild(starBatch_, STAR_BATCH_Z);

    SpriteFrameCache& frames = SpriteFrameCache::getInstance();
    frameFrame_ = frames.getSpriteFrameByName(FRAME_FRAME);
    emptyStarFrame_ = frames.getSpriteFrameByName(EMPTY_STAR_FRAME);
    starFrame_ = frames.getSpriteFrameByName(STAR_FRAME);
    if (!frameFrame_ || !emptyStarFrame_ || !starFrame_) {
        logLine(kTag, "The level frames of %s are not loaded", BATCH_TEXTURE);
        return false;
    }

    // Top row first, left to right: slot 0 is the top-left cell.
    cellSize_ = Size(size.width / 3, size.height / 3);
    // The centres are appended below, so a repeated set-up would otherwise shift every slot after
    // the first nine.
    slotCentres_.clear();
    // Rows count down because y grows upwards. On a 900 x 600 page the cells are 300 x 200: slot 0
    // is centred at (150, 500) and slot 8 at (750, 100).
    for (int row = 3; row >= 1; --row)
        for (int column = 0; column < 3; ++column)
            slotCentres_.emplace_back(cellSize_.width * float(column) + cellSize_.width * 0.5f,
                                      cellSize_.height * float(row) - cellSize_.height * 0.5f);
    return true;
}

// Fills the page once; later calls do nothing, even with another index, until reset clears the
// flag.
void LevelMapPage::refreshPage(unsigned index) {
    if (refreshed_) return;
    refreshed_ = true;
    for (unsigned slot = 0; slot < SLOTS; ++slot) {
        // With nine slots, slot 4 of page 2 shows level 9 * 2 + 4 = 22.
        const unsigned level = SLOTS * index + slot;
        // False means the end of the catalogue or a picture that can't be made; either way the
        // remaining slots stay blank. With 20 levels, page 2 fills slots 0 and 1 and stops at
        // level 20.
        if (!fillSlot(slot, level)) return;
    }
}

bool LevelMapPage::fillSlot(unsigned slot, unsigned level) {
    AppGlobal::LevelArray* levels = AppGlobal::stAllLevelsInformation.get();
    if (!levels || level >= levels->count()) return false;
    const Vec2 centre = slotCentres_[slot];
    const float scale = AppGlobal::UI_SCALE;

    Sprite* frame = Sprite::createWithSpriteFrame(frameFrame_.get());
    if (!frame) return false;
    frame->setPosition(centre);
    frame->setScale(scale);
    frameBatch_->addChild(frame);

    const AppGlobal::TextDictionary* record = levels->at(level);
    pathBuffer_ = "maps/" + record->valueForKey("folderid") + "/" + record->valueForKey("thumbnail");
    Sprite* thumbnail = Sprite::create(pathBuffer_);
    // The frame is already in the batch by now but carries no record, so a tap on it opens no
    // level.
    if (!thumbnail) {
        logLine(kTag, "Can't load the thumbnail %s", pathBuffer_.c_str());
        return false;
    }
    const float thumbnailLift = AppGlobal::byProfile(6.f, 3.f);
    thumbnail->setPosition(centre.x, centre.y + thumbnailLift);
    thumbnail->setScale(scale);
    thumbnail->setTag(CONTENT_TAG);
    background_->addChild(thumbnail, THUMBNAIL_Z);

    // Compared as unsigned, as the level index is.
    const bool playable = !(unsigned(PersistentRecords::getCompleteFlag()) < level);
    // A flag of 4 makes levels 0 to 4 playable and veils level 5. A negative flag turns into a
    // huge unsigned number and makes every level playable.
    if (!playable) {
        // The veil is a child of the thumbnail and takes its unscaled size, so the thumbnail's
        // scale fits it exactly. Without a veil the level still counts as not playable, since the
        // record below says so.
        ColorLayer* veil = ColorLayer::create(kVeilColor, thumbnail->getContentSize().width,
                                              thumbnail->getContentSize().height);
        if (veil) {
            veil->setIgnoreAnchorPointForPosition(false);
            veil->setAnchorPoint({0, 0});
            veil->setPosition(0, 0);
            thumbnail->addChild(veil);
        }
    } else {
        // The finish panel records a completion under the level's "resid";
        // the stars are read under the same key.
        const int stars = PersistentRecords::levelStars(record->valueForKey("resid"));
        logLine(kTag, "star number %d", stars);
        // The bounding box includes the frame's scale and position: a box from y 100 with height
        // 200 puts the star row at 100 + 0.15 * 200 = 130.
        const Rect frameBox = frame->getBoundingBox();
        const float rowY = frameBox.minY() + kStarRowLift * frameBox.size.height;
        for (int j = 0; j < 3; ++j) {
            // The gold stars come first: a count of 2 gives gold, gold, empty.
            Sprite* star = Sprite::createWithSpriteFrame(j < stars ? starFrame_.get() : emptyStarFrame_.get());
            if (!star) break;
            star->setAnchorPoint({0.5f, 0});
            star->setTag(CONTENT_TAG);
            star->setScale(scale);
            // Measured after setScale, so the stars touch without overlapping: a width of 40
            // around centre 150 puts them at 110, 150 and 190.
            const float starWidth = star->getBoundingBox().size.width;
            star->setPosition(centre.x + starWidth * float(j - 1), rowY);
            starBatch_->addChild(star);
        }
    }
    frame->setUserObject(LevelMapItem::create(level, playable));
    return true;
}

// Clears the batches and the tagged thumbnails but keeps the batches, frames and slot centres, so
// refreshPage can fill the page again, also with another index.
void LevelMapPage::reset() {
    refreshed_ = false;
    if (starBatch_) starBatch_->removeAllChildren();
    if (frameBatch_) frameBatch_->removeAllChildren();
    if (!background_) return;
    while (Node* content = background_->getChildByTag(CONTENT_TAG)) background_->removeChild(content);
}

// Tests the touch against the frames, not the thumbnails, because the frame carries the record
// that LevelMapLayer::onPageClicked reads. A touch between the frames gives null.
Node* LevelMapPage::onClickedPage(Touch* touch) {
    if (!touch || !frameBatch_) return nullptr;
    const Vec2 location = touch->getLocation();
    for (Node* frame : frameBatch_->getChildren()) {
        if (!frame->isVisible()) continue;
        Rect box = frame->getBoundingBox();
        // Only the corner is converted to world space; the size is kept, which relies on the batch
        // and its parents not being scaled.
        box.origin = frameBatch_->convertToWorldSpace(box.origin);
        if (box.containsPoint(location)) return frame;
    }
    return nullptr;
}
