/*
 * Lays out the level selection and serves its pager. initColor builds the background, back button,
 * pager and indicator, and the pager gets this object twice: as the delegate that supplies page
 * size, page count and empty pages, and as the listener for taps. A tap comes back with the tapped
 * frame, whose LevelMapItem decides between a notice and the mode selection.
 */
#include "scenes/LevelMapLayer.h"

#include "AppGlobal.h"
#include "DisplayProfile.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/ChooseModeLayer.h"
#include "scenes/HomeLayer.h"
#include "scenes/LevelMapItem.h"
#include "scenes/LevelMapPage.h"
#include "utilities/AudioHelper.h"
#include "widgets/STAlertDialog.h"
#include "widgets/STButton.h"


using namespace engine;

Scene* LevelMapLayer::scene(const Color4B& color) {
    Scene* scene = Scene::create();
    if (!scene) return nullptr;
    if (LevelMapLayer* layer = create(color)) scene->addChild(layer);
    return scene;
}

LevelMapLayer* LevelMapLayer::create(const Color4B& color) {
    auto* layer = new LevelMapLayer();
    return autoreleased(layer, layer->initColor(color));
}

bool LevelMapLayer::initColor(const Color4B& color) {
    if (!ColorLayer::initWithColor(color)) return false;
    Director& director = Director::getInstance();
    const Size win = director.getWinSize();
    const Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();

    // With the anchor point in force, the position below places that point, not the layer's
    // lower-left corner, at the middle of the visible area.
    setIgnoreAnchorPointForPosition(false);
    setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);

    // LevelMapPage fails its set-up when its frames are not in the cache, so the sheet is loaded
    // before the pager asks for pages.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(SHEET);

    Sprite* background = Sprite::create(BACKGROUND);
    if (!background) return false;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);

    STButton* back = STButton::createWithSpriteFrameName("ui03_back.png", "ui03_back_h.png", this,
                                                         &LevelMapLayer::onBackClicked);
    if (!back) return false;
    addChild(back, BACK_BUTTON_Z);
    back->setScale(AppGlobal::UI_SCALE);
    back->setAnchorPoint({0, 1});
    back->setPosition(origin.x + AppGlobal::byProfile(20.f, 10.f),
                      origin.y + visible.height - AppGlobal::byProfile(10.f, 5.f));

    // Set before the pager exists, because getANewPageAtIndex makes its pages in this size. A
    // visible area of 1024 x 768 gives 921.6 x 614.4.
    pageSize_ = Size(visible.width * 0.9f, visible.height * 0.8f);

    pageController_ = STPageController::createLoadAll(this, pageSize_);
    if (!pageController_) return false;
    pageController_->setIgnoreAnchorPointForPosition(false);
    const Size backgroundSize = background->getContentSize();
    pageController_->setPosition(backgroundSize.width / 2, backgroundSize.height / 2);
    background->addChild(pageController_, PAGER_Z);
    pageController_->setPageControllerListener(this);
    pageController_->setDirection(ScrollView::Direction::Horizontal);
    // Every page is handed out again from the pager's pool and filled with
    // its own index.
    pageController_->reloadData();

    indicator_ = STIndicator::create(getCapacity(), "dot_2.png", "dot_1.png");
    if (!indicator_) return false;
    pageController_->setIndicator(indicator_);
    background->addChild(indicator_, INDICATOR_Z);
    // Centred in the strip of the visible area below the pages. The
    // background is taller than the window (it covers taller screens too),
    // so the place is worked out on the screen and then taken into the
    // background's space: measured in the background alone, the dots would
    // sit below the bottom edge of the window.
    const float strip = (visible.height - pageSize_.height) / 2;
    // For 768 visible and 614.4 of page height the strip is 76.8; dots 20 high then start (76.8 -
    // 20) / 2 = 28.4 above the visible bottom. Only the y of the result is used.
    const Vec2 dots = background->convertToNodeSpace(
        {origin.x + visible.width / 2, origin.y + (strip - indicator_->getContentSize().height) / 2});
    indicator_->setPosition((backgroundSize.width - indicator_->getContentSize().width) / 2, dots.y);
    return true;
}

// The index is not needed here: the page learns it later through refreshPage.
STPage* LevelMapLayer::getANewPageAtIndex(unsigned) { return LevelMapPage::create(getPageSize(), {0, 0, 0, 0}); }

// Adding SLOTS - 1 before the division rounds up: with nine slots, 9 levels give one page and 10
// give (10 + 8) / 9 = 2. A missing or empty catalogue gives 0.
unsigned LevelMapLayer::getCapacity() {
    const size_t levels = AppGlobal::stAllLevelsInformation ? AppGlobal::stAllLevelsInformation->count() : 0;
    return unsigned((levels + LevelMapPage::SLOTS - 1) / LevelMapPage::SLOTS);
}

// The record on the frame says whether the level may be played. A null node, or one without such a
// record, gets the tap sound but opens nothing.
void LevelMapLayer::onPageClicked(Node* node, unsigned index) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    auto* item = node ? dynamic_cast<LevelMapItem*>(node->getUserObject()) : nullptr;
    if (!item) return;
    if (!item->isPlayable()) {
        // One button and no listener: the button only closes the notice.
        STAlertDialog::show(this, AppGlobal::getString("tips_not_play_pre"), AppGlobal::getString("button_ok"));
        return;
    }
    Director::getInstance().replaceScene(ChooseModeLayer::scene(index));
}

void LevelMapLayer::onTurnPage(unsigned) {}

void LevelMapLayer::onBackClicked(Node*) {
    AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    Director::getInstance().replaceScene(HomeLayer::scene(false));
}
