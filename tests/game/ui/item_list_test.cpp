// The item list of a real game: pages of five pictures or six names, the
// arrows, removal by fast removal with the automatic page turn, the skill
// highlight and the random entry of the page on show.
#include <gtest/gtest.h>

#include <set>

#include "GameFixture.h"
#include "game/map/STMapScrollView.h"
#include "game/ui/STGameUILabelTTF.h"
#include "game/ui/STGameUIPicture.h"
#include "game/ui/STPageItemGameImage.h"
#include "game/ui/STPageItemGameLabel.h"
#include "widgets/STPageController.h"

using namespace engine;
using uitest::GameFixture;

namespace {

// The page on show.
STPage* pageOnShow(STLILayer* list) {
    STPageController* pager = list->getPager();
    return dynamic_cast<STPage*>(pager->cellAtIndex(pager->getFocusPageIndex()));
}

// A picture frame as a comparable text.
std::string frameText(const SpriteFrame* frame) {
    return "frame@" + std::to_string(reinterpret_cast<uintptr_t>(frame));
}

// What the page on show displays, entry by entry: the picture's frame or
// the word, for the visible cells only.
std::vector<std::string> shown(STLILayer* list) {
    std::vector<std::string> out;
    STPage* page = pageOnShow(list);
    if (auto* pictures = dynamic_cast<STPageItemGameImage*>(page)) {
        for (STGameUIPicture* cell : pictures->getCells())
            if (cell->isVisible() && cell->getPicture()) out.push_back(frameText(cell->getPicture()->getSpriteFrame()));
    } else if (auto* words = dynamic_cast<STPageItemGameLabel*>(page)) {
        for (STGameUILabelTTF* label : words->getCells())
            if (label->isVisible()) out.push_back(label->getString());
    }
    return out;
}

// What the page on show should display for the list as it is now.
std::vector<std::string> expected(GameFixture& game, SearchMode mode) {
    std::vector<std::string> out;
    STLILayer* list = game.list();
    const size_t n = list->itemsPerPage();
    const size_t first = list->getPager()->getFocusPageIndex() * n;
    const NamesList* ids = game.names();
    for (size_t e = first; e < std::min(first + n, ids->count()); ++e) {
        const std::string& id = ids->at(e);
        if (mode == SearchMode::Word) out.push_back(game.scene->getObjectNames()->valueForKey(id));
        else out.push_back(frameText(uitest::frameNamed(id + (mode == SearchMode::Picture ? "_p.png" : "_s.png"))));
    }
    return out;
}

void turnTo(GameFixture& game, unsigned page) {
    game.list()->getPager()->turnToPage(page);
    game.run.runSeconds(0.2);
}

struct PageCase {
    SearchMode mode;
    std::vector<size_t> perPage;
};

class ItemListPages : public ::testing::TestWithParam<PageCase> {};

}  // namespace

// 16 entries: 5, 5, 5, 1 in the picture modes; 6, 6, 4 in the Word mode, in
// list order on every page.
TEST_P(ItemListPages, SixteenEntriesFillThePages) {
    const PageCase& c = GetParam();
    GameFixture game;
    ASSERT_NE(game.start(c.mode), nullptr);
    ASSERT_EQ(game.names()->count(), 16u);
    STLILayer* list = game.list();
    ASSERT_EQ(list->getCapacity(), c.perPage.size());
    EXPECT_EQ(list->getItemPictures() == nullptr, c.mode == SearchMode::Word);
    for (unsigned p = 0; p < c.perPage.size(); ++p) {
        turnTo(game, p);
        SCOPED_TRACE("page " + std::to_string(p));
        EXPECT_EQ(shown(list).size(), c.perPage[p]);
        EXPECT_EQ(shown(list), expected(game, c.mode));
        EXPECT_EQ(list->getPreviousArrow()->isVisible(), p != 0);
        EXPECT_EQ(list->getNextArrow()->isVisible(), p + 1 != c.perPage.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ItemListPages,
                         ::testing::Values(PageCase{SearchMode::Picture, {5, 5, 5, 1}},
                                           PageCase{SearchMode::Silhouette, {5, 5, 5, 1}},
                                           PageCase{SearchMode::Word, {6, 6, 4}}),
                         [](const auto& info) { return std::string(uitest::modeName(info.param.mode)); });

TEST(ItemList, WordPageOfFourFillsTheTopRowFirst) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Word), nullptr);
    turnTo(game, 2);
    auto* page = dynamic_cast<STPageItemGameLabel*>(pageOnShow(game.list()));
    ASSERT_NE(page, nullptr);
    const auto& cells = page->getCells();
    ASSERT_EQ(cells.size(), 6u);
    const float top = cells[0]->getPositionY();
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(cells[k]->isVisible(), k < 4);
        EXPECT_EQ(cells[k]->getPositionY(), k < 3 ? top : cells[3]->getPositionY());
    }
    EXPECT_GT(top, cells[3]->getPositionY());
    EXPECT_LT(cells[3]->getPositionX(), cells[4]->getPositionX());  // bottom left
    EXPECT_EQ(cells[3]->getPositionX(), cells[0]->getPositionX());
}

TEST(ItemList, ArrowsTurnPagesAndStopAtTheEnds) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    STLILayer* list = game.list();
    STPageController* pager = list->getPager();
    MenuItem* next = list->getNextArrow();
    MenuItem* previous = list->getPreviousArrow();
    EXPECT_FALSE(previous->isVisible());
    ASSERT_TRUE(next->isVisible());

    for (unsigned p = 1; p <= 3; ++p) {
        game.tapNode(next);
        game.run.runSeconds(0.2);
        EXPECT_EQ(pager->getFocusPageIndex(), p);
    }
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(previous->isVisible());
    // The hidden arrow on the last page turns nothing.
    list->onPageClicked(static_cast<Object*>(next));
    game.tapNode(next);
    game.run.runSeconds(0.2);
    EXPECT_EQ(pager->getFocusPageIndex(), 3u);
    EXPECT_TRUE(uitest::lastEffectIs(game.run, "sounds/tap_button.mp3"));

    game.tapNode(previous);
    game.run.runSeconds(0.2);
    EXPECT_EQ(pager->getFocusPageIndex(), 2u);
    EXPECT_TRUE(next->isVisible());
    turnTo(game, 0);
    EXPECT_FALSE(previous->isVisible());
    list->onPageClicked(static_cast<Object*>(previous));
    game.run.runSeconds(0.2);
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);
}

// Removal mirrors the display names list's fast removal: the last entry
// takes the found one's place, on the page at once; an emptied last page
// turns back by itself.
TEST(ItemList, FoundEntriesLeaveByFastRemoval) {
    for (SearchMode mode : {SearchMode::Picture, SearchMode::Word}) {
        SCOPED_TRACE(uitest::modeName(mode));
        GameFixture game;
        ASSERT_NE(game.start(mode), nullptr);
        STLILayer* list = game.list();
        const std::string last = game.names()->at(15);
        ASSERT_TRUE(game.find(2));
        EXPECT_EQ(game.names()->count(), 15u);
        EXPECT_EQ(game.names()->at(2), last);
        EXPECT_EQ(shown(list), expected(game, mode));
        if (auto* pictures = list->getItemPictures()) {
            ASSERT_EQ(pictures->size(), 15u);
            for (size_t e = 0; e < 15; ++e)
                EXPECT_EQ((*pictures)[e].get(), uitest::frameNamed(game.names()->at(e) + "_p.png")) << e;
        }

        // To the last page, and empty it.
        const unsigned lastPage = list->getCapacity() - 1;
        turnTo(game, lastPage);
        const size_t onLast = shown(list).size();
        for (size_t k = 0; k < onLast; ++k) {
            ASSERT_TRUE(game.find(game.names()->count() - 1));
            game.run.runFrames(1);
        }
        game.run.runSeconds(0.2);
        EXPECT_EQ(list->getPager()->getFocusPageIndex(), lastPage - 1);
        EXPECT_FALSE(list->getNextArrow()->isVisible());
        EXPECT_EQ(shown(list), expected(game, mode));
        EXPECT_EQ(list->getCapacity(), lastPage);
    }
}

TEST(ItemList, RefreshWithoutIndexRemovesNothing) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    const auto before = shown(game.list());
    game.bar()->refreshContent(-1);
    EXPECT_EQ(game.list()->getItemPictures()->size(), 16u);
    EXPECT_EQ(shown(game.list()), before);
}

// Five finds open the skill window: one entry of the page on show is
// highlighted until the window closes.
TEST(ItemList, SkillHighlightMarksOneEntryOfThePage) {
    for (SearchMode mode : {SearchMode::Picture, SearchMode::Word}) {
        SCOPED_TRACE(uitest::modeName(mode));
        GameFixture game;
        ASSERT_NE(game.start(mode), nullptr);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(game.find(0));
        const unsigned lit = GameScene::s_uSkillBonusIndex;
        ASSERT_LT(lit, game.list()->itemsPerPage());

        auto highlighted = [&] {
            std::vector<size_t> out;
            STPage* page = pageOnShow(game.list());
            if (auto* pictures = dynamic_cast<STPageItemGameImage*>(page)) {
                for (size_t k = 0; k < pictures->getCells().size(); ++k) {
                    STGameUIPicture* cell = pictures->getCells()[k];
                    if (cell->isVisible() && cell->isChecked()) {
                        out.push_back(k);
                        EXPECT_EQ(cell->getSpriteFrame(), uitest::frameNamed("ui04_frame_h.png"));
                    }
                }
            } else if (auto* words = dynamic_cast<STPageItemGameLabel*>(page)) {
                for (size_t k = 0; k < words->getCells().size(); ++k) {
                    const Color4B c = words->getCells()[k]->getTextColor();
                    if (c.r == 255 && c.g == 252 && c.b == 172) out.push_back(k);
                    else EXPECT_EQ(c, (Color4B{255, 255, 255, 255}));
                }
            }
            return out;
        };
        EXPECT_EQ(highlighted(), std::vector<size_t>{lit});
        game.run.runSeconds(5.1);  // the window closes and the page is redrawn
        EXPECT_EQ(GameScene::s_uSkillBonusIndex, GameScene::NO_SKILL_BONUS);
        EXPECT_TRUE(highlighted().empty());
    }
}

TEST(ItemList, RandomEntryComesFromThePageOnShow) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    STLILayer* list = game.list();
    std::set<unsigned> seen;
    for (int i = 0; i < 200; ++i) seen.insert(list->getRandomIndexInPage());
    EXPECT_EQ(seen, (std::set<unsigned>{0, 1, 2, 3, 4}));

    // Six entries, page 1 of two on show: only entry 5 is there.
    while (game.names()->count() > 6) ASSERT_TRUE(game.find(0));
    game.run.runSeconds(5.2);
    turnTo(game, 1);
    ASSERT_EQ(list->getPager()->getFocusPageIndex(), 1u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(game.bar()->getRandomIdxInPage(), 5u);

    // Three entries on page 0.
    while (game.names()->count() > 3) ASSERT_TRUE(game.find(0));
    game.run.runSeconds(0.2);
    ASSERT_EQ(list->getPager()->getFocusPageIndex(), 0u);
    seen.clear();
    for (int i = 0; i < 200; ++i) seen.insert(list->getRandomIndexInPage());
    EXPECT_EQ(seen, (std::set<unsigned>{0, 1, 2}));
    EXPECT_FALSE(list->autoTurnPage());
}

// A game resumed with five entries has one page: the arrows never show.
TEST(ItemList, OnePageShowsNoArrows) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    while (game.names()->count() > 5) ASSERT_TRUE(game.find(0));
    game.run.runSeconds(0.5);
    game.scene->returnToHome();
    game.run.runFrames(2);
    GameScene* resumed = GameScene::recovery();
    ASSERT_NE(resumed, nullptr);
    game.scene = resumed;
    Director::getInstance().replaceScene(resumed);
    game.run.runFrames(2);
    STLILayer* list = game.list();
    ASSERT_EQ(game.names()->count(), 5u);
    EXPECT_EQ(list->getCapacity(), 1u);
    EXPECT_FALSE(list->getNextArrow()->isVisible());
    EXPECT_FALSE(list->getPreviousArrow()->isVisible());
    EXPECT_EQ(shown(list), expected(game, SearchMode::Picture));
    resumed->resumeGame();
    ASSERT_TRUE(game.find(4));
    game.run.runSeconds(0.2);
    EXPECT_FALSE(list->getNextArrow()->isVisible());
    EXPECT_FALSE(list->getPreviousArrow()->isVisible());
}

// A find while a page slides in: the list ends on the page, not half-way.
TEST(ItemList, FindDuringAPageSlideEndsOnThePage) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Picture), nullptr);
    STLILayer* list = game.list();
    STPageController* pager = list->getPager();
    game.tapNode(list->getNextArrow());  // the tap's last frame starts the 0.15 s slide
    ASSERT_TRUE(pager->isAnimatingContentOffset());
    ASSERT_TRUE(game.find(0));
    game.run.runSeconds(0.3);
    EXPECT_EQ(pager->getFocusPageIndex(), 1u);
    EXPECT_EQ(pager->getContentOffset(), pager->offsetOfPage(1));
    EXPECT_EQ(shown(list), expected(game, SearchMode::Picture));
}

// A swipe on the list turns its page, and the map beneath never moves.
TEST(ItemList, SwipeOnTheListTurnsAPage) {
    GameFixture game;
    ASSERT_NE(game.start(SearchMode::Silhouette), nullptr);
    STLILayer* list = game.list();
    const Vec2 mapOffset = game.scene->getMapLayer()->getScrollView()->getContentOffset();
    const Vec2 middle = uitest::centreOf(list);
    game.run.drag({middle + Vec2(150, 0), middle - Vec2(150, 0)}, 8);
    game.run.runSeconds(0.3);
    EXPECT_EQ(list->getPager()->getFocusPageIndex(), 1u);
    EXPECT_TRUE(list->getPreviousArrow()->isVisible());
    EXPECT_EQ(shown(list), expected(game, SearchMode::Silhouette));
    EXPECT_EQ(game.scene->getMapLayer()->getScrollView()->getContentOffset(), mapOffset);
}

// Long names (Russian ones here) are drawn smaller so that they stay inside
// their cells; short ones keep their size.
TEST(ItemList, LongNamesStayInsideTheirCells) {
    for (bool is2048 : {false, true}) {
        SCOPED_TRACE(is2048);
        GameFixture game(is2048, "ru");
        ASSERT_NE(game.start(SearchMode::Word, 1), nullptr);
        STLILayer* list = game.list();
        bool kept = false;
        for (unsigned p = 0; p < list->getCapacity(); ++p) {
            turnTo(game, p);
            auto* page = dynamic_cast<STPageItemGameLabel*>(pageOnShow(list));
            ASSERT_NE(page, nullptr);
            const float cell = list->getPageSize().width / 3;
            for (STGameUILabelTTF* label : page->getCells()) {
                if (!label->isVisible()) continue;
                const float natural = label->getContentSize().width;
                EXPECT_LE(natural * label->getScale(), cell) << label->getString();
                if (natural <= cell * STPageItemGameLabel::CELL_FILL) {
                    EXPECT_EQ(label->getScale(), 1.f) << label->getString();
                    kept = true;
                }
            }
        }
        EXPECT_TRUE(kept);
    }
}
