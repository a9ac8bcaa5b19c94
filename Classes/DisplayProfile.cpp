#include "DisplayProfile.h"

#include "engine/Director.h"
#include "engine/View.h"

namespace AppGlobal {

bool chooses2048Profile(engine::Platform platform, float frameWidth, float frameHeight) {
    // The iPad's rule; the desktop (our own kind, where windows of any size
    // occur) takes it too, so that a large screen plays the sharp pictures.
    // iPhone and Android always play the small profile.
    const bool followsFrame = platform == engine::Platform::IPad || platform == engine::Platform::Desktop;
    return followsFrame && (frameWidth > 2000 || frameHeight > 2000);
}

engine::Size designSize() { return IS_2048 ? engine::Size(2048.f, 1536.f) : engine::Size(1024.f, 768.f); }

void applyDisplayProfile(bool is2048) {
    IS_2048 = is2048;
    const engine::Size design = designSize();
    engine::Director& director = engine::Director::getInstance();
    director.view().setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::FixedWidth);
    const engine::Size visible = director.getVisibleSize();
    const float widthRatio = visible.width / design.width;
    const float heightRatio = visible.height / design.height;
    UI_SCALE = heightRatio < widthRatio ? heightRatio : widthRatio;
}

}  // namespace AppGlobal
