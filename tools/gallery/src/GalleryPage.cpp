/*
 * Makes a translucent pager page with two level frames, and says which of them a touch hit.
 * initPage() creates the sprites and labels once; refreshPage() changes only the numbers and the
 * attached cells, so a page can be given another index later.
 */
#include "GalleryPage.h"

#include <string>

#include "widgets/ItemCell.h"

using namespace engine;

GalleryPage* GalleryPage::create(const Size& size, float scale, unsigned pageIndex) {
    auto* page = new GalleryPage();
    return autoreleased(page, page->initPage(size, scale, pageIndex));
}

bool GalleryPage::initPage(const Size& size, float scale, unsigned pageIndex) {
    if (!initWithColor({0, 0, 0, 70}, size.width, size.height)) return false;
    for (unsigned i = 0; i < PER_PAGE; ++i) {
        Sprite* frame = Sprite::createWithSpriteFrameName("ui03_frame.png");
        if (!frame) return false;
        frame->setScale(0.85f);
        // Centres the frames in the two halves: at a width of 560 they stand at 140 and 420.
        frame->setPosition(size.width * (float(i) * 2 + 1) / 4, size.height / 2);
        addChild(frame);
        frames_[i] = frame;
        Label* number = Label::create("", "fonts/Lucida Bright.ttf", 44 * scale);
        // In the frame's own coordinates, since the label becomes its child and shrinks with it.
        number->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        number->setTextColor({255, 246, 214, 255});
        frame->addChild(number);
        numbers_[i] = number;
    }
    refreshPage(pageIndex);
    return true;
}

void GalleryPage::refreshPage(unsigned index) {
    for (unsigned i = 0; i < PER_PAGE; ++i) {
        // Levels count from 0 across pages: page 1 holds 2 and 3, shown as 3 and 4.
        const unsigned level = index * PER_PAGE + i;
        numbers_[i]->setString(std::to_string(level + 1));
        frames_[i]->setUserObject(ItemCell::create(level));
    }
}

Node* GalleryPage::onClickedPage(Touch* touch) {
    // The frames' boxes are in page coordinates, so the touch is converted before the comparison.
    const Vec2 p = convertTouchToNodeSpace(touch);
    for (Sprite* frame : frames_)
        if (frame->isVisible() && frame->getBoundingBox().containsPoint(p)) return frame;
    return nullptr;
}
