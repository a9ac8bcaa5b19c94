/*
 * Builds the strip that lists the objects still to find and keeps its pages, arrows and pictures
 * in step as finds shorten the list. The constructor loads the pictures, then init makes the
 * arrows and the pager, whose reload asks back through getCapacity and getANewPageAtIndex. Page
 * counts come from the scene's names list, while picture pages draw from pictures_, so both must
 * shrink together. The caller removes a found entry from the names list first and calls refresh
 * afterwards.
 */
#include "game/ui/STLILayer.h"

#include <algorithm>

#include "DisplayProfile.h"
#include "engine/Log.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/NamesList.h"
#include "game/ui/STPageItemGameImage.h"
#include "game/ui/STPageItemGameLabel.h"
#include "scenes/GameScene.h"
#include "utilities/AudioHelper.h"
#include "utilities/STUtility.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STPageController.h"

using namespace engine;

namespace {
// The first value of each pair is in the larger profile's units and the second is its half, or
// close to it.
Size stripSize() { return {AppGlobal::byProfile(1390.f, 695.f), AppGlobal::byProfile(170.f, 85.f)}; }
Vec2 stripPosition() { return {AppGlobal::byProfile(330.f, 165.f), 0.f}; }
Size pageSize() { return {AppGlobal::byProfile(1180.f, 590.f), AppGlobal::byProfile(170.f, 85.f)}; }
float arrowY() { return AppGlobal::byProfile(85.f, 42.f); }
}  // namespace

// Pictures are loaded here, before init, because init's reloadData already builds pages from
// pictures_. A null scene is let through and refused by init.
STLILayer::STLILayer(GameScene* scene) : scene_(scene) {
    if (!scene_ || isWordMode()) return;
    hasPictures_ = true;
    loadPictures();
}

STLILayer::~STLILayer() { levelResources_.release(scene_); }

STLILayer* STLILayer::create(GameScene* scene) {
    auto* strip = new STLILayer(scene);
    return autoreleased(strip, strip->init());
}

bool STLILayer::isWordMode() const { return scene_ && scene_->getMode() == SearchMode::Word; }

void STLILayer::loadPictures() {
    const bool picture = scene_->getMode() == SearchMode::Picture;
    const std::string sheet =
        scene_->getLevelFolder() + "/" + scene_->getResourceId() + (picture ? "_picture.plist" : "_silhouette.plist");
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    if (!cache.addSpriteFramesWithFile(sheet)) logLine("game", "STLILayer: can't load %s", sheet.c_str());
    levelResources_.setLevelFolder(scene_->getLevelFolder());
    // The sheet and each texture taken from it are noted in levelResources_, which the destructor
    // releases.
    levelResources_.noteSheet(sheet);
    const NamesList* ids = scene_->getHiddObjs();
    if (!ids) return;
    for (const std::string& id : ids->entries()) {
        SpriteFrame* frame = cache.getSpriteFrameByName(id + (picture ? "_p.png" : "_s.png"));
        // A missing picture ends the array: the entries after it show no
        // picture, as if past the end of the list.
        if (!frame) {
            logLine("game", "STLILayer: no item picture for \"%s\"", id.c_str());
            break;
        }
        // pictures_ is filled in the order of the names list, so an index into one serves for the
        // other.
        pictures_.emplace_back(frame);
        levelResources_.noteTexture(frame->getTexture());
    }
}

MenuItem* STLILayer::makeArrow(const char* normal, const char* selected, int tag) {
    Sprite* up = Sprite::createWithSpriteFrameName(normal);
    Sprite* down = Sprite::createWithSpriteFrameName(selected);
    if (!up || !down) return nullptr;
    MenuItemSprite* arrow = MenuItemSprite::create(up, down, nodeCallback(this, &STLILayer::onPageClicked));
    if (!arrow) return nullptr;
    arrow->setTag(tag);
    return arrow;
}

bool STLILayer::init() {
    if (!scene_) return false;
    if (!ColorLayer::initWithColor({0, 0, 0, 0})) return false;
    const Size size = stripSize();
    setContentSize(size);
    // Both arrows must exist before the pager gets this strip as its listener, since onTurnPage
    // uses them unchecked.
    setPosition(stripPosition());

    previous_ = makeArrow("ui04_previous.png", "ui04_previous_h.png", PREVIOUS_ARROW_TAG);
    next_ = makeArrow("ui04_next.png", "ui04_next_h.png", NEXT_ARROW_TAG);
    if (!previous_ || !next_) return false;
    previous_->setAnchorPoint({0.f, 0.5f});
    previous_->setPosition(0.f, arrowY());
    previous_->setVisible(false);
    next_->setAnchorPoint({1.f, 0.5f});
    next_->setPosition(size.width, arrowY());
    // The first page is showing, so the next arrow is needed only from a second page on: with
    // pictures, 5 entries hide it and 6 show it.
    next_->setVisible(getCapacity() > 1);
    STButtonMenu* menu = STButtonMenu::create(previous_, next_, nullptr);
    if (!menu) return false;
    addChild(menu);

    const Size page = pageSize();
    pager_ = STPageController::create(this, page);
    if (!pager_) return false;
    // Centres the pager, leaving an equal margin for the arrow at each end: (1390 - 1180) / 2 =
    // 105 in the larger profile.
    pager_->setPosition((size.width - page.width) / 2, 0.f);
    addChild(pager_, PAGER_Z_ORDER);
    pager_->setPageControllerListener(this);
    pager_->setDirection(ScrollView::Direction::Horizontal);
    pager_->reloadData();
    return true;
}

unsigned STLILayer::itemsPerPage() const { return isWordMode() ? WORDS_PER_PAGE : PICTURES_PER_PAGE; }

size_t STLILayer::entryCount() const {
    const NamesList* ids = scene_ ? scene_->getHiddObjs() : nullptr;
    return ids ? ids->count() : 0;
}

STPage* STLILayer::getANewPageAtIndex(unsigned index) {
    const Color4B clear{0, 0, 0, 0};
    if (isWordMode()) {
        return STPageItemGameLabel::create(scene_->getObjectNames(), scene_->getHiddObjs(), pageSize(), 2, 3, index,
                                           clear);
    }
    // The page gets the address of pictures_, not a copy, so a page built or refreshed after a
    // removal reads the shortened list.
    return STPageItemGameImage::create(&pictures_, pageSize(), 1, 5, index, clear);
}

Size STLILayer::getPageSize() { return pageSize(); }

unsigned STLILayer::getCapacity() {
    const size_t n = itemsPerPage();
    // Division rounded up: 11 pictures at 5 a page give (11 + 4) / 5 = 3 pages, and no entries
    // give 4 / 5 = 0.
    return static_cast<unsigned>((entryCount() + n - 1) / n);
}

// A tap on a page does nothing; this overload only satisfies the listener interface. The arrows
// use the one taking an Object.
void STLILayer::onPageClicked(Node*, unsigned) {}

void STLILayer::onTurnPage(unsigned index) {
    previous_->setVisible(index != 0);
    next_->setVisible(index + 1 != getCapacity());
}

void STLILayer::onPageClicked(Object* sender) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    auto* node = dynamic_cast<Node*>(sender);
    if (!node || !pager_) return;
    if (node->getTag() == PREVIOUS_ARROW_TAG) pager_->turnPage(STPageController::TURN_PREVIOUS);
    else if (node->getTag() == NEXT_ARROW_TAG) pager_->turnPage(STPageController::TURN_NEXT);
}

// Expects the names list to be already shortened, as getCapacity and autoTurnPage both count what
// is left.
void STLILayer::refresh(int index) {
    if (!pager_) return;
    if (pager_->getFocusPageIndex() + 1 >= getCapacity()) next_->setVisible(false);
    // An index of -1, or one past the loaded pictures, skips the removal and still redraws.
    if (hasPictures_ && index >= 0 && size_t(index) < pictures_.size()) {
        // Fast removal, as the display names list did it.
        pictures_[size_t(index)] = pictures_.back();
        pictures_.pop_back();
    }
    // A find during a page's slide: the slide's end is where the list must
    // stay, not the half-way point the reload would freeze it at.
    const Vec2 offset = pager_->isAnimatingContentOffset() ? pager_->offsetOfPage(pager_->getFocusPageIndex())
                                                           : pager_->getContentOffset();
    // The offset is read before the reload and put back after it without animation, so the player
    // stays on the same page.
    pager_->reloadData();
    pager_->setContentOffset(offset, false);
    // With 6 pictures and page 1 showing, finding one leaves 5 entries; page 1 would start at
    // entry 5, so it is empty and the list turns back.
    if (autoTurnPage()) pager_->turnPage(STPageController::TURN_PREVIOUS);
}

void STLILayer::turnToFirstPage() {
    if (pager_) pager_->turnToPage(0);
}

unsigned STLILayer::getRandomIndexInPage() {
    const size_t f = pager_ ? pager_->getFocusPageIndex() : 0;
    const size_t n = itemsPerPage();
    const size_t c = entryCount();
    const size_t first = f * n;
    // The comparison keeps the unsigned subtraction from wrapping when the page starts past the
    // end. With 8 pictures on page 1, first is 5 and k is min(5, 3) = 3, so the draw is among
    // entries 5 to 7.
    const size_t k = c > first ? std::min(n, c - first) : 0;
    return static_cast<unsigned>(first + namespaceST::STUtility::getRandom(static_cast<unsigned>(k)));
}

bool STLILayer::autoTurnPage() {
    const size_t f = pager_ ? pager_->getFocusPageIndex() : 0;
    return f * itemsPerPage() >= entryCount();
}
