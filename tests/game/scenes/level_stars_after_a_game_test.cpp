// The stars of the level selection after a real game: the finish panel
// records the completion under the level's "resid", and the level selection
// reads it under the same key, also where the catalogue's "folderid" differs.

#include <gtest/gtest.h>

#include <filesystem>

#include "../scene/ScenePlay.h"
#include "../support/TestResources.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/LevelMapPage.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUserDefault.h"

namespace {

namespace fs = std::filesystem;

// The generated resources, with the folder of level L01 also reachable as
// maps/X01: a catalogue entry can then name the folder X01 while its files
// keep the resid L01.
std::string resourcesWithRenamedFolder(const testsupport::TempDir& dir) {
    // Mirrors the resource tree with links. Real directories are made only where a new entry has
    // to be added or on the way there, and everything else is linked, so nothing is copied and the
    // source tree stays as it is.
    const fs::path source = gametest::testResourcesDir();
    const fs::path root = dir.file("res");
    for (const auto& profile : fs::directory_iterator(source)) {
        const fs::path into = root / profile.path().filename();
        if (!profile.is_directory()) {
            fs::create_symlink(profile.path(), into);
            continue;
        }
        fs::create_directories(into);
        for (const auto& entry : fs::directory_iterator(profile.path())) {
            const std::string name = entry.path().filename().string();
            // "maps" must become a real directory. If it were linked like its neighbours, adding
            // X01 would write into the source tree.
            if (name != "maps") {
                fs::create_symlink(entry.path(), into / name);
                continue;
            }
            fs::create_directories(into / name);
            for (const auto& level : fs::directory_iterator(entry.path()))
                fs::create_symlink(level.path(), into / name / level.path().filename());
            // X01 and L01 lead to the same files, so the level can be played under either name.
            fs::create_symlink(entry.path() / "L01", into / name / "X01");
        }
    }
    return root.string();
}

void useCatalogue(const std::vector<std::pair<std::string, std::string>>& folderAndResid) {
    // The picture names are built from the resid, e.g. L01 gives L01_bg and L01_bg_thumb.jpg. The
    // folder name goes into "folderid" alone.
    auto* array = AppGlobal::LevelArray::create();
    for (const auto& [folder, resid] : folderAndResid) {
        auto* record = AppGlobal::TextDictionary::create();
        record->setValue("folderid", folder);
        record->setValue("resid", resid);
        record->setValue("background", resid + "_bg");
        record->setValue("thumbnail", resid + "_bg_thumb.jpg");
        array->add(record);
    }
    AppGlobal::stAllLevelsInformation = array;
}

TEST(LevelStarsAfterAGame, AWordGameWonUnderAnotherFolderNameShowsOneGoldStar) {
    // Declared before play, so it is destroyed after it and outlasts the game that reads from it.
    testsupport::TempDir dir;
    scenetest::ScenePlay play({.resources = resourcesWithRenamedFolder(dir)});
    useCatalogue({{"X01", "L01"}, {"L02", "L02"}});
    GameScene* game = play.start(0, SearchMode::Word);
    ASSERT_NE(game, nullptr);
    // The files are taken from the folder name, while the record checked below goes by the resid.
    // With both names equal a mix-up would pass unnoticed.
    ASSERT_EQ(game->getLevelFolder(), "maps/X01");
    ASSERT_TRUE(play.findAll(game));
    // The finish panel needs a moment to appear after the last find.
    play.run.runSeconds(1);
    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L01", int(SearchMode::Word)));
    EXPECT_FALSE(PersistentRecords::isLevelModeCompleted("X01", int(SearchMode::Word)));

    play.run.runScene(LevelMapLayer::scene({0, 0, 0, 0}));
    play.run.runFrames(1);
    LevelMapLayer* levels = nullptr;
    for (engine::Node* child : play.run.runningScene()->getChildren())
        if (auto* l = dynamic_cast<LevelMapLayer*>(child)) levels = l;
    ASSERT_NE(levels, nullptr);
    auto* page = static_cast<LevelMapPage*>(levels->getPageController()->cellAtIndex(0));
    engine::SpriteFrame* gold = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("ui03_star.png");
    std::vector<engine::Sprite*> stars;
    // Level 1 is open by now and has stars of its own in the second slot. Keeping x below twice
    // the first slot's centre leaves them out: with a centre at 150 the limit is 300.
    for (engine::Node* child : page->getStarBatch()->getChildren())
        if (child->getPositionX() < page->getSlotCentres()[0].x * 2)
            stars.push_back(static_cast<engine::Sprite*>(child));
    ASSERT_EQ(stars.size(), 3u);
    std::sort(stars.begin(), stars.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
    // One mode completed gives one gold star, at the left, although the mode played was Word.
    EXPECT_EQ(stars[0]->getSpriteFrame(), gold);
    EXPECT_NE(stars[1]->getSpriteFrame(), gold);
    EXPECT_NE(stars[2]->getSpriteFrame(), gold);
    // The game opened the next level too.
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 1);
}

}  // namespace
