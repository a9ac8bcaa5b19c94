#pragma once
// A framed picture of the item list (Picture and Silhouette modes): the
// plain frame "ui04_frame.png" or, while the object is the skill bonus's
// highlighted one, "ui04_frame_h.png" (the toggle's off and on pictures),
// with the object's picture or silhouette drawn at its own size in the
// middle.
//
// Display only: the cell is disabled, so it never claims a touch, and it
// keeps no click listener.

#include <string>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "widgets/STToggleButton.h"

class STGameUIPicture : public STToggleButton {
public:
    static constexpr const char* FRAME = "ui04_frame.png";
    static constexpr const char* HIGHLIGHT_FRAME = "ui04_frame_h.png";

    // Null when the normal frame is not in the sprite-frame cache.
    static STGameUIPicture* create(const std::string& normalFrame, const std::string& selectedFrame);

    // Shows `frame` in the cell: the first call makes the picture sprite,
    // centred on the cell; later calls only change its frame. A null frame
    // is logged and adds nothing.
    void refreshPicture(engine::SpriteFrame* frame);
    engine::Sprite* getPicture() const { return picture_; }

    // A picture cell never has a click listener: the arguments are ignored.
    void setOnClickedListener(engine::NodeCallback listener) override;
    using STToggleButton::setOnClickedListener;

protected:
    STGameUIPicture() = default;

private:
    engine::Sprite* picture_ = nullptr;  // a child, made by the first refreshPicture
};
