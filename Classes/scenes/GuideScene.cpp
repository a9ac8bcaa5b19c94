/*
 * Shows numbered pictures on a timer and then changes to the level selection. init puts up the
 * first picture and starts the timer as its last step, so a failed set-up leaves no timer behind.
 * nextFrame then swaps the tagged picture in the UI layer and has showBackdrop renew the copy
 * behind it. The tick after the last picture, a picture that fails to load and the skip button all
 * leave through onSkipClicked.
 */
#include "scenes/GuideScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MenuItemImage.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "scenes/LevelMapLayer.h"
#include "utilities/AudioHelper.h"
#include "widgets/STButtonMenu.h"
#include "widgets/STUILayer.h"

using namespace engine;

namespace {
constexpr const char* kTag = "GuideScene";
constexpr float kSkipMargin = 15;
constexpr float kSlideSeconds = 0.5f;

// The visible area need not start at (0, 0), so its origin is added: origin (0, 84) and size 1024
// x 600 give (512, 384).
Vec2 visibleCentre() {
    Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    return {origin.x + visible.width / 2, origin.y + visible.height / 2};
}
}  // namespace

GuideScene* GuideScene::create() {
    auto* scene = new GuideScene();
    return autoreleased(scene, scene->init());
}

GuideScene::~GuideScene() {
    // The tutorial pictures are used nowhere else.
    TextureCache::getInstance().removeUnusedTextures();
}

bool GuideScene::init() {
    if (!Scene::init()) return false;

    uiLayer_ = STUILayer::create();
    if (!uiLayer_) return false;
    addChild(uiLayer_);

    Director& director = Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const Size visible = director.getVisibleSize();
    MenuItemImage* skip = MenuItemImage::create(SKIP_IMAGE, SKIP_IMAGE, nodeCallback(this, &GuideScene::onSkipClicked));
    if (!skip) return false;
    // Anchored at its top-right corner, the button keeps the margin to both edges whatever its
    // size.
    skip->setAnchorPoint({1, 1});
    skip->setPosition(origin.x + visible.width - kSkipMargin, origin.y + visible.height - kSkipMargin);
    STButtonMenu* menu = STButtonMenu::createWithItem(skip);
    if (!menu) return false;
    addChild(menu, SKIP_MENU_Z);

    // Each tutorial counts its pictures from the first.
    pictureNumber_ = 1;
    char first[64];
    std::snprintf(first, sizeof first, PICTURE_PATTERN, pictureNumber_);
    Sprite* picture = Sprite::create(first);
    if (!picture) return false;
    picture->setTag(PICTURE_TAG);
    picture->setPosition(visibleCentre());
    uiLayer_->addChild(picture);
    showBackdrop(picture);

    // Five ticks, 2, 4, 6, 8 and 10 s after the set-up.
    schedule(&GuideScene::nextFrame, PICTURE_SECONDS, PICTURES - 1, PICTURE_SECONDS);
    return true;
}

void GuideScene::nextFrame(float) {
    // Ticks one to four show pictures 2 to 5; the fifth finds the number at 5 and leaves, so the
    // last picture also gets its full two seconds.
    if (pictureNumber_ >= PICTURES) {
        onSkipClicked(nullptr);
        return;
    }
    ++pictureNumber_;
    char name[64];
    std::snprintf(name, sizeof name, PICTURE_PATTERN, pictureNumber_);
    Sprite* picture = Sprite::create(name);
    if (!picture) {
        logLine(kTag, "Can not Load sprite %s", name);
        onSkipClicked(nullptr);
        return;
    }
    picture->setTag(PICTURE_TAG);
    // Both pictures carry the same tag, so the old one must go before the new one is added.
    // Loading came first, so a failed load leaves the old one on show.
    uiLayer_->removeChildByTag(PICTURE_TAG);
    picture->setPosition(visibleCentre());
    uiLayer_->addChild(picture);
    showBackdrop(picture);
}

// Behind the scaled picture, the same picture covers the whole visible area:
// on screens wider than 4:3 the scaled picture leaves strips at its sides,
// which then show the picture's own edge colours instead of black.
void GuideScene::showBackdrop(Sprite* picture) {
    if (Node* old = getChildByTag(BACKDROP_TAG)) removeChild(old);
    Sprite* backdrop = Sprite::createWithTexture(picture->getTexture());
    if (!backdrop) return;
    const Size visible = Director::getInstance().getVisibleSize();
    const Size size = backdrop->getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // The larger ratio covers both directions: a 1024 x 768 picture on 1280 x 720 gets max(1.25,
    // 0.9375) = 1.25 and is 960 high, 240 of it outside the visible area.
    backdrop->setScale(std::max(visible.width / size.width, visible.height / size.height));
    backdrop->setPosition(visibleCentre());
    addChild(backdrop, BACKDROP_Z, BACKDROP_TAG);
}

void GuideScene::onSkipClicked(Node* sender) {
    if (sender) AudioHelper::getInstance()->playSound("sounds/tap_button.mp3");
    // No further picture once the tutorial is leaving.
    pause();
    Director::getInstance().replaceScene(LevelMapLayer::scene({0, 0, 0, 0}), SceneTransition::SlideInFromRight,
                                         kSlideSeconds);
}
