#pragma once
// A row of page dots: one sprite per page, bottom-left aligned, 10 units
// apart; the dot of the focus page shows the focus frame, the others the
// normal frame. A pager given the indicator (STPageController::setIndicator)
// tells it of every page turn; the caller places it and adds it to the
// scene itself.
//
//     auto* dots = STIndicator::create(pages, "dot_2.png", "dot_1.png");
//     dots->setPosition((width - dots->getContentSize().width) / 2, 40);
//
// The layer is transparent and as large as the row: (dot width + 10) x
// (count - 1) + dot width by the dot height.

#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

class STIndicator : public engine::ColorLayer {
public:
    static constexpr float DOT_SPACING = 10;

    static STIndicator* create(unsigned count, engine::SpriteFrame* normal, engine::SpriteFrame* focus);
    // Frame names of the sprite-frame cache (the form the screens use).
    static STIndicator* create(unsigned count, const std::string& normalFrameName, const std::string& focusFrameName);
    // Each dot frame is the whole texture.
    static STIndicator* create(unsigned count, engine::Texture* normal, engine::Texture* focus);
    // Image files loaded through the texture cache; each dot frame is the
    // whole picture.
    static STIndicator* createWithImageFiles(unsigned count, const std::string& normalFile,
                                             const std::string& focusFile);

    // Makes the dots (dot 0 focused). False when a frame is missing or a
    // dot can't be made.
    virtual bool initWithCapacity(unsigned count);
    // Moves the focus to the dot of `index`; nothing for the current index
    // (or one past the last dot).
    virtual void onTurnPage(unsigned index);

    unsigned getCurrentIndex() const { return current_; }
    size_t getDotCount() const { return dots_.size(); }
    engine::Sprite* getDot(unsigned index) const { return index < dots_.size() ? dots_[index].get() : nullptr; }

protected:
    STIndicator(engine::SpriteFrame* normal, engine::SpriteFrame* focus) : normal_(normal), focus_(focus) {}

private:
    static engine::SpriteFrame* wholeTexture(engine::Texture* texture);

    engine::RefPtr<engine::SpriteFrame> normal_;
    engine::RefPtr<engine::SpriteFrame> focus_;
    std::vector<engine::RefPtr<engine::Sprite>> dots_;
    unsigned current_ = 0;
};
