/*
 * Makes a disabled cell from named sprite frames and shows one picture in its middle. The first
 * refreshPicture() adds the picture as a child, and later calls only swap its frame. A null frame
 * is reported in the log and leaves the cell as it was.
 */
#include "game/ui/STGameUIPicture.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
// The assertion names the place players' logs have always shown for it.
constexpr const char* kSource = "Classes/game/ui/STGameUIPicture";
// A fixed number, so the logged text stays the same when the code moves.
constexpr int kNullPictureLine = 49;
}  // namespace

STGameUIPicture* STGameUIPicture::create(const std::string& normalFrame, const std::string& selectedFrame) {
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    SpriteFrame* normal = cache.getSpriteFrameByName(normalFrame);
    if (!normal) logLine("game", "STGameUIPicture: no sprite frame named \"%s\"", normalFrame.c_str());
    // An empty name means no selected frame and is not looked up.
    SpriteFrame* selected = selectedFrame.empty() ? nullptr : cache.getSpriteFrameByName(selectedFrame);
    auto* cell = new STGameUIPicture();
    if (!cell->initWithSpriteFrames(normal, selected, nullptr, {})) return autoreleased(cell, false);
    cell->setEnabled(false);
    return autoreleased(cell, true);
}

void STGameUIPicture::refreshPicture(SpriteFrame* frame) {
    if (picture_) {
        // Only the frame changes: a cell keeps its picture where it first put it.
        if (frame) picture_->setSpriteFrame(frame);
        else logAssert("STGameUIPicture refreshPicture, picture is NULL ", kSource, "refreshPicture", kNullPictureLine);
        return;
    }
    // A null frame gives no sprite, which is logged below; picture_ stays null and the next call
    // tries again.
    Sprite* picture = Sprite::createWithSpriteFrame(frame);
    if (!picture) {
        logAssert("STGameUIPicture refreshPicture, picture is NULL ", kSource, "refreshPicture", kNullPictureLine);
        return;
    }
    const Size& size = getContentSize();
    picture->setPosition(size.width / 2, size.height / 2);
    addChild(picture);
    picture_ = picture;
}

// Drops the callback: setting a listener here has no effect.
void STGameUIPicture::setOnClickedListener(NodeCallback) {}
