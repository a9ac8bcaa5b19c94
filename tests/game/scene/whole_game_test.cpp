// Whole games, every mode in both display profiles: each object found as a
// player finds it, the item list following the map after every find, and
// the game ending on the completion panel with its records and event.

#include <gtest/gtest.h>

#include "ScenePlay.h"
#include "game/ui/STLILayer.h"
#include "utilities/PersistentRecords.h"

using scenetest::Journal;
using scenetest::ScenePlay;

// Plays level 0 through to its end once per mode and display profile, six runs in all. Each case
// carries the expected page size and the mode's name in the journal; the test body checks the item
// list after every find, then the panel, the stored records and the logged event.
struct WholeGameCase {
    SearchMode mode;
    bool hd;
    const char* modeName;
    unsigned perPage;
};

class WholeGame : public ::testing::TestWithParam<WholeGameCase> {};

TEST_P(WholeGame, EveryObjectFoundEndsOnTheCompletionPanel) {
    const WholeGameCase& c = GetParam();
    ScenePlay play({.profile2048 = c.hd});
    GameScene* game = play.start(0, c.mode);
    ASSERT_NE(game, nullptr);
    STLILayer* list = game->getUILayer()->getItemList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->itemsPerPage(), c.perPage);
    // Rounds up, so a part-filled page counts: 16 objects give 20 / 5 = 4 pages, or 21 / 6 = 3.
    EXPECT_EQ(list->getCapacity(), (16 + c.perPage - 1) / c.perPage);  // 5, 5, 5, 1 or 6, 6, 4

    std::vector<std::string> order;
    while (!game->getHiddObjs()->empty()) {
        // Take the last entry: its removal moves nothing, the first's moves the last into place 0.
        const NamesList* shown = game->getHiddObjs();
        // An even number of finds so far takes the front entry, an odd number the back: place 0 of
        // 16, then place 14 of the remaining 15. The id is copied because it's needed after the
        // find has removed the entry.
        const std::string id = order.size() % 2 ? shown->at(shown->count() - 1) : shown->at(0);
        // A failed find must end the test here, or the loop could go on with a list that never
        // empties.
        ASSERT_TRUE(play.find(game, id)) << id;
        order.push_back(id);
        EXPECT_EQ(list->entryCount(), game->getHiddObjs()->count());
        EXPECT_EQ(list->getCapacity(), (game->getHiddObjs()->count() + c.perPage - 1) / c.perPage);
    }
    // Compares sequences, so the removed names must be kept in the order they were found.
    EXPECT_EQ(game->getMapLayer()->getRemovedNamesList()->entries(), order);
    // The game finishes only after the last object's fade-out, so the panel needs this time to
    // appear.
    play.run.runSeconds(0.5);

    ASSERT_NE(play.finishPanel(), nullptr);
    EXPECT_EQ(play.finishPanel()->getType(), GameFinishType::GameComplete);
    const int score = game->getScoringSystem()->getFinalScore();
    EXPECT_GT(score, 16 * 250);
    EXPECT_EQ(play.finishPanel()->getBestScore(), score);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L01", int(c.mode)));
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 1);
    Journal journal = play.journal();
    ASSERT_EQ(journal.count("game_competed"), 1u);
    EXPECT_NE(journal.of("game_competed")[0].find(std::string("\"game_mode\":\"") + c.modeName + "\""),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(ModesAndProfiles, WholeGame,
                         ::testing::Values(WholeGameCase{SearchMode::Picture, false, "picture", 5},
                                           WholeGameCase{SearchMode::Silhouette, false, "silhouette", 5},
                                           WholeGameCase{SearchMode::Word, false, "word", 6},
                                           WholeGameCase{SearchMode::Picture, true, "picture", 5},
                                           WholeGameCase{SearchMode::Silhouette, true, "silhouette", 5},
                                           WholeGameCase{SearchMode::Word, true, "word", 6}),
                         [](const auto& info) {
                             // GoogleTest needs a unique alphanumeric name per case, such as
                             // "word2048"; the mode alone would occur twice.
                             return std::string(info.param.modeName) + (info.param.hd ? "2048" : "1024");
                         });
