#pragma once
// The display profile in one place: which profile a frame plays, applying it
// to the view (design resolution with the fixed-width policy, AppGlobal's
// IS_2048 and UI_SCALE), and picking a layout number by profile.
//
//     AppGlobal::applyDisplayProfile(AppGlobal::chooses2048Profile(platform, w, h));
//     button->setPosition(AppGlobal::byProfile(1070.f, 535.f), AppGlobal::byProfile(300.f, 150.f));

#include "AppGlobal.h"
#include "engine/Application.h"
#include "engine/Types.h"

namespace AppGlobal {

// Whether a frame of this size on this platform plays the 2048 x 1536
// profile: an iPad or desktop frame wider or taller than 2000 pixels does;
// iPhone and Android frames never do.
bool chooses2048Profile(engine::Platform platform, float frameWidth, float frameHeight);

// Sets IS_2048, the running view's design resolution (2048 x 1536 or
// 1024 x 768, fixed width) and UI_SCALE (the smaller of visible / design per
// axis). The view's frame size must already be set.
void applyDisplayProfile(bool is2048);

// The design size of the current profile.
engine::Size designSize();

// A layout number written once as a pair: the 2048 value, then the 1024 value.
template <typename T>
constexpr T byProfile(T value2048, T value1024) {
    return IS_2048 ? value2048 : value1024;
}

}  // namespace AppGlobal
