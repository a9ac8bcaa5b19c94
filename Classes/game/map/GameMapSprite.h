#pragma once
// A hidden object in the level picture: a touchable sprite of the level's
// "_word" sheet carrying its object ID. Only targets (the objects on the
// list) claim touches; the others are pictures a tap goes through, to the
// map scroll view beneath, where it counts as a tap on the bare picture.
//
// A claimed touch still drags the map: its moves and its end are handed to
// the scroll view through the layer's spreadTouch. When the touch ends on the
// sprite, the layer is asked to skip the error tip for that touch, and the
// click listener (the layer's onHiddObjectClicked) reports the find.
//
//     auto* object = GameMapSprite::createWithSpriteFrameName("L01_03_w.png", layer);
//     object->setObjectId("L01_03");
//     object->setOnClickedListener(layer, &GameMapLayer::onHiddObjectClicked);

#include <string>

#include "widgets/STTouchableSprite.h"

class GameMapLayer;

class GameMapSprite : public STTouchableSprite {
public:
    // How a found object goes: scaled by 1.5 while it fades out.
    static constexpr float FOUND_SECONDS = 0.4f;
    static constexpr float FOUND_SCALE = 1.5f;

    // Looks the frame up in the sprite-frame cache; a missing name logs the
    // assertion "Invalid spriteFrameName: <name>" and gives null.
    static GameMapSprite* createWithSpriteFrameName(const std::string& frameName, GameMapLayer* layer);

    void setIsTarget(bool target) { isTarget_ = target; }
    bool isTarget() const { return isTarget_; }

    // The ID that ties the picture to its list entry.
    void setObjectId(const std::string& id) { objectId_ = id; }
    const std::string& getObjectId() const { return objectId_; }

    // The find: disabled at once, then scaled up and faded out over 0.4 s,
    // then handed to the layer's removeHiddObject.
    void fadeoutAndRemove();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    explicit GameMapSprite(GameMapLayer* layer) : layer_(layer) {}

private:
    GameMapLayer* layer_ = nullptr;  // not owned: the layer holds the sprite's batch
    bool isTarget_ = false;
    std::string objectId_;
};
