#include "game/ui/STGameUILabelTTF.h"

#include "DisplayProfile.h"
#include "engine/CompositeActions.h"
#include "engine/FadeActions.h"
#include "engine/InstantActions.h"
#include "engine/TransformActions.h"

using namespace engine;

STGameUILabelTTF* STGameUILabelTTF::create(const std::string& text, const Size& dimensions) {
    auto* label = new STGameUILabelTTF();
    const float size = AppGlobal::byProfile(45.f, 22.f);
    // initWithFont is false when the font file can't be found or read: such a
    // label could never show its word, so the page that asked for it fails.
    const bool ok = label->initWithFont(text, FONT_FILE, size, dimensions, TextHAlign::Left, TextVAlign::Top);
    return autoreleased(label, ok);
}

void STGameUILabelTTF::removeWithAnimation() {
    if (leaving_) return;
    leaving_ = true;
    auto* leave =
        Sequence::create({Spawn::create({ScaleTo::create(ANIMATION_SECONDS, 1.5f), FadeOut::create(ANIMATION_SECONDS)}),
                          RemoveSelf::create()});
    leave->setTag(REMOVE_ACTION_TAG);
    runAction(leave);
}

void STGameUILabelTTF::moveTowardsLeft() {
    if (leaving_) return;
    stopActionByTag(MOVE_ACTION_TAG);
    auto* move = Sequence::create(
        {DelayTime::create(ANIMATION_SECONDS),
         Spawn::create({MoveTo::create(ANIMATION_SECONDS, destination_), FadeIn::create(ANIMATION_SECONDS)})});
    move->setTag(MOVE_ACTION_TAG);
    runAction(move);
}

void STGameUILabelTTF::removedirectly() {
    if (leaving_) return;
    setOpacity(0);
    removeFromParent(true);
}
