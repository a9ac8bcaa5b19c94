// The game fixture itself: profile, resources and catalogues as the launch
// would leave them, and nothing left behind for the next test.

#include <gtest/gtest.h>

#include "../support/GameRunner.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

TEST(GameRunner, AppliesEitherProfileAndReadsTheCatalogues) {
    for (bool hd : {false, true}) {
        gametest::GameRunner run({.profile2048 = hd});
        EXPECT_TRUE(run.cataloguesLoaded());
        EXPECT_EQ(AppGlobal::IS_2048, hd);
        EXPECT_FLOAT_EQ(AppGlobal::UI_SCALE, 1.f);
        EXPECT_FLOAT_EQ(engine::Director::getInstance().getVisibleSize().width, hd ? 2048.f : 1024.f);
        EXPECT_GT(AppGlobal::stAllLevelsInformation->count(), 0u);
        EXPECT_FALSE(AppGlobal::getString("button_ok").empty());
        EXPECT_EQ(AppGlobal::byProfile(1070, 535), hd ? 1070 : 535);
        EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist("in-game.plist"));
    }
    EXPECT_EQ(AppGlobal::stAllLevelsInformation, nullptr);
    EXPECT_FALSE(AppGlobal::IS_2048);
}
