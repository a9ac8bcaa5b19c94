// The visible design size of the fixed-width and fixed-height policies: the
// other side follows the frame's shape, rounded up exactly (no tolerance, so
// a very large frame rounds as a small one does).

#include <gtest/gtest.h>

#include "engine/View.h"

namespace {

TEST(View, TheFollowingSideIsTheExactCeiling) {
    const struct {
        float frameW, frameH, designW, designH;
        engine::ResolutionPolicy policy;
        float visibleW, visibleH;
    } cases[] = {
        {1024, 768, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 768},
        {1920, 1080, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 576},
        {1536, 1024, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 683},  // 682.67
        {2436, 1125, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 473},  // 472.91
        {2048, 1536, 2048, 1536, engine::ResolutionPolicy::FixedWidth, 2048, 1536},
        {3000, 2250, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 768},     // 768 exactly
        {10241, 10231, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 1024},  // 1023.0001
        {16384, 16383, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 1024},  // 1023.94
        {16383, 16384, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 1025},  // 1024.06
        {1, 16384, 1024, 768, engine::ResolutionPolicy::FixedWidth, 1024, 16777216},
        {10231, 10241, 768, 1024, engine::ResolutionPolicy::FixedHeight, 1024, 1024},  // 1023.0001
        {1920, 1080, 1024, 768, engine::ResolutionPolicy::FixedHeight, 1366, 768},     // 1365.33
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        engine::View view;
        view.setFrameSize({c.frameW, c.frameH});
        view.setDesignResolutionSize(c.designW, c.designH, c.policy);
        EXPECT_EQ(view.getVisibleSize(), engine::Size(c.visibleW, c.visibleH));
    }
}

}  // namespace
