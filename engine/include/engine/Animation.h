#pragma once
// A flip-book: sprite frames shown one after another, each for a number of
// delay units, the whole played `loops` times by the Animate action.
//
//     auto* walk = engine::Animation::create();
//     walk->addSpriteFrame(frames.getSpriteFrameByName("walk_1.png"));
//     walk->addSpriteFrame(frames.getSpriteFrameByName("walk_2.png"));
//     walk->setDelayPerUnit(0.1f);          // each frame 0.1 s
//     sprite->runAction(engine::Animate::create(walk));
//
// Frames added as null are skipped (logged). restoreOriginalFrame: when the
// Animate ends or is stopped, the sprite shows again the frame it showed when
// the Animate started.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"

namespace engine {

struct AnimationFrame {
    RefPtr<SpriteFrame> frame;
    float delayUnits = 1;  // how long the frame shows, in delay units
};

class Animation : public Object {
public:
    static Animation* create();
    // Every frame for one unit of `delayPerUnit` seconds.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1);
    // A frame of the whole picture of a file (through the texture cache).
    bool addSpriteFrameWithFile(const std::string& file);
    bool addSpriteFrameWithTexture(Texture* texture, const Rect& rectInPixels);

    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    size_t frameCount() const { return frames_.size(); }

    // Seconds per delay unit (negative values read as 0).
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds > 0 ? seconds : 0; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    float getTotalDelayUnits() const { return totalUnits_; }
    // One loop's length in seconds.
    float getDuration() const { return totalUnits_ * delayPerUnit_; }

    // How many times Animate plays the frames (at least 1).
    void setLoops(unsigned loops) { loops_ = loops > 0 ? loops : 1; }
    unsigned getLoops() const { return loops_; }

    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    // The same frames and settings (autoreleased).
    Animation* clone() const;

private:
    Animation() = default;
    std::vector<AnimationFrame> frames_;
    float totalUnits_ = 0;
    float delayPerUnit_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
