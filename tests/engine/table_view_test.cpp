// The table view through the headless backend: which cells are made, when
// they are reused, the order of a reload, load-all mode, vertical layout,
// and taps on cells (with real touches).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/TableView.h"
#include "engine/headless/HeadlessRunner.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

// A cell that knows its serial number (the order in which cells were made).
struct NumberedCell : TableViewCell {
    int serial = 0;
    Journal* journal = nullptr;
    static NumberedCell* create(int serial, Journal* journal) {
        auto* c = new NumberedCell();
        c->serial = serial;
        c->journal = journal;
        return autoreleased(c, c->init());
    }
    void reset() override { journal->push_back("reset c" + std::to_string(serial)); }
};

// Cells of a fixed size; notes every answer in the journal: "new c<serial>
// for <index>" or "reuse c<serial> for <index>".
struct Source : TableViewDataSource, TableViewDelegate {
    Journal journal;
    size_t count = 10;
    Size cellSize{200, 100};
    int made = 0;
    bool giveNothing = false;
    TableView* reloadOnTouch = nullptr;

    Size cellSizeForTable(TableView*) override { return cellSize; }
    size_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, size_t idx) override {
        if (giveNothing) return nullptr;
        auto* cell = static_cast<NumberedCell*>(table->dequeueCell());
        if (cell) {
            journal.push_back("reuse c" + std::to_string(cell->serial) + " for " + std::to_string(idx));
        } else {
            cell = NumberedCell::create(made++, &journal);
            journal.push_back("new c" + std::to_string(cell->serial) + " for " + std::to_string(idx));
        }
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        journal.push_back("touched " + std::to_string(cell->getIdx()));
        if (reloadOnTouch) reloadOnTouch->reloadData();
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        journal.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        journal.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        journal.push_back("recycle " + std::to_string(cell->getIdx()));
    }
};

std::vector<size_t> indicesInUse(const TableView* table) {
    std::vector<size_t> out;
    for (auto& c : table->getCellsInUse()) out.push_back(c->getIdx());
    return out;
}

// A 500 x 100 horizontal table at the screen's lower-left corner: cells 200
// wide, so three of them are seen at a time.
struct TableViewTest : ::testing::Test {
    HeadlessRunner run;
    Scene* scene = nullptr;
    Source source;
    TableView* table = nullptr;

    void SetUp() override {
        scene = Scene::create();
        run.runScene(scene);
        table = TableView::create(&source, Size(500, 100));
        ASSERT_NE(table, nullptr);
        table->setDelegate(&source);
        table->setDirection(ScrollView::Direction::Horizontal);
        scene->addChild(table);
        table->reloadData();
        source.journal.clear();
        run.runFrames(1);
    }
};

}  // namespace

TEST_F(TableViewTest, OnlyTheVisibleCellsAreMade) {
    EXPECT_EQ(source.made, 3);
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(table->getContainerSize(), Size(2000, 100));
    EXPECT_EQ(table->cellAtIndex(1)->getPosition(), Vec2(200, 0));
    EXPECT_EQ(table->cellAtIndex(3), nullptr);
    // A cell that starts exactly at the view's edge is not seen.
    table->setViewSize(Size(400, 100));
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1}));
}

TEST_F(TableViewTest, CellsThatScrollOutAreReusedInOrder) {
    source.journal.clear();
    table->setContentOffset(Vec2(-450, 0));  // sees 450..950: cells 2, 3, 4
    EXPECT_EQ(source.journal,
              (Journal{"recycle 0", "reset c0", "recycle 1", "reset c1", "reuse c0 for 3", "reuse c1 for 4"}));
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(600, 0));
    EXPECT_EQ(table->getQueuedCellCount(), 0u);
}

TEST_F(TableViewTest, DraggingThroughTheTableKeepsFewCells) {
    for (int i = 0; i < 3; ++i) {
        run.drag({{450, 50}, {50, 50}}, 8);
        run.runFrames(90);
    }
    EXPECT_LT(table->getContentOffset().x, -1000);
    EXPECT_LE(source.made, 4);
    // The cells in use are exactly the ones the view shows.
    const float left = -table->getContentOffset().x;
    const auto used = indicesInUse(table);
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used.front(), size_t(left / 200));
    EXPECT_EQ(used.back(), size_t((left + 500 - 0.001f) / 200));
    EXPECT_EQ(used.size(), used.back() - used.front() + 1);
}

TEST_F(TableViewTest, ReloadTakesEveryCellBackAndAsksAgainInIndexOrder) {
    table->setContentOffset(Vec2(-450, 0));
    source.journal.clear();
    source.count = 4;
    table->reloadData();
    // Back at the start; every cell handed out again in the order taken back.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(source.journal, (Journal{"recycle 2", "reset c2", "recycle 3", "reset c0", "recycle 4", "reset c1",
                                       "reuse c2 for 0", "reuse c0 for 1", "reuse c1 for 2"}));
    EXPECT_EQ(table->getContainerSize(), Size(800, 100));
}

TEST_F(TableViewTest, LoadAllKeepsEveryCellAndReloadRefreshesEachInOrder) {
    source.count = 5;
    table->reloadData();
    source.journal.clear();
    table->setLoadAllCells(true);
    EXPECT_EQ(source.journal, (Journal{"new c3 for 3", "new c4 for 4"}));
    source.journal.clear();
    run.drag({{450, 50}, {50, 50}}, 8);
    run.runFrames(90);
    EXPECT_EQ(table->getContentOffset(), Vec2(-500, 0));
    // Scrolling makes and reuses nothing (the drag only highlighted a cell).
    EXPECT_EQ(source.journal, (Journal{"highlight 2", "unhighlight 2"}));
    source.journal.clear();
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2, 3, 4}));
    table->reloadData();
    EXPECT_EQ(source.journal, (Journal{"recycle 0", "reset c0", "recycle 1", "reset c1", "recycle 2", "reset c2",
                                       "recycle 3", "reset c3", "recycle 4", "reset c4", "reuse c0 for 0",
                                       "reuse c1 for 1", "reuse c2 for 2", "reuse c3 for 3", "reuse c4 for 4"}));
}

TEST_F(TableViewTest, VerticalTablesFillFromTheTop) {
    source.count = 5;
    source.cellSize = Size(100, 100);
    table->setViewSize(Size(100, 250));
    table->setDirection(ScrollView::Direction::Vertical);
    table->reloadData();
    // Content 500 high; cell 0 at its top, shown at the top of the view.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -250));
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 400));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(0, 150));
    source.journal.clear();
    run.tap({50, 200});
    EXPECT_EQ(source.journal, (Journal{"highlight 0", "unhighlight 0", "touched 0"}));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BottomUp);
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 0));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

TEST_F(TableViewTest, ATapTouchesTheCellADragDoesNot) {
    source.journal.clear();
    run.tap({250, 50});
    EXPECT_EQ(source.journal, (Journal{"highlight 1", "unhighlight 1", "touched 1"}));
    source.journal.clear();
    run.drag({{250, 50}, {150, 50}}, 4);
    run.runFrames(60);
    ASSERT_FALSE(source.journal.empty());
    EXPECT_EQ(source.journal[0], "highlight 1");
    EXPECT_EQ(source.journal[1], "unhighlight 1");
    for (auto& line : source.journal) EXPECT_EQ(line.rfind("touched", 0), std::string::npos) << line;
    // A small wobble is still a tap; a second finger makes it none.
    const Vec2 at(250, 50);  // on whichever cell is there now
    source.journal.clear();
    run.touchDown(0, at);
    run.touchMove(0, at + Vec2(3, 2));
    run.touchUp(0, at + Vec2(3, 2));
    ASSERT_EQ(source.journal.size(), 3u);
    EXPECT_EQ(source.journal[2].rfind("touched", 0), 0u);
    source.journal.clear();
    run.touchDown(0, at);
    run.touchDown(1, at + Vec2(100, 0));
    run.touchUp(1, at + Vec2(100, 0));
    run.touchUp(0, at);
    for (auto& line : source.journal) EXPECT_EQ(line.rfind("touched", 0), std::string::npos) << line;
}

TEST_F(TableViewTest, ADelegateMayReloadTheTableFromATap) {
    source.reloadOnTouch = table;
    source.journal.clear();
    run.tap({50, 50});
    ASSERT_GE(source.journal.size(), 3u);
    EXPECT_EQ(source.journal[2], "touched 0");
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2}));
}

TEST_F(TableViewTest, InsertRemoveAndUpdateKeepTheCellsInStep) {
    NumberedCell* first = static_cast<NumberedCell*>(table->cellAtIndex(0));
    source.count = 11;
    table->insertCellAtIndex(0);
    // The old cell 0 is now index 1, one cell further right; index 0 is new.
    EXPECT_EQ(first->getIdx(), 1u);
    EXPECT_EQ(first->getPosition(), Vec2(200, 0));
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2}));
    EXPECT_EQ(table->getContainerSize().width, 2200);
    source.count = 10;
    table->removeCellAtIndex(0);
    EXPECT_EQ(first->getIdx(), 0u);
    EXPECT_EQ(table->cellAtIndex(0), first);
    EXPECT_EQ(indicesInUse(table), (std::vector<size_t>{0, 1, 2}));
    source.journal.clear();
    table->updateCellAtIndex(2);
    EXPECT_EQ(source.journal, (Journal{"recycle 2", "reset c2", "reuse c2 for 2"}));
}

TEST_F(TableViewTest, ADataSourceWithoutACellLeavesTheIndexEmpty) {
    source.giveNothing = true;
    table->reloadData();
    EXPECT_TRUE(table->getCellsInUse().empty());
    run.tap({50, 50});
    source.giveNothing = false;
    source.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getCellsInUse().empty());
    EXPECT_EQ(table->getContainerSize(), Size(0, 100));
}

namespace {
// A pager in the way the game builds one: its handlers override the
// table's, call them, stop the glide by unscheduling the view's timers and
// snap to a page with an animated offset.
struct Pager : TableView {
    float startX = 0;
    size_t page = 0;
    static Pager* create(TableViewDataSource* source, Size size) {
        auto* p = new Pager();
        p->setDataSource(source);
        if (!p->initWithViewSize(size)) {
            p->release();
            return nullptr;
        }
        p->autorelease();
        p->setDirection(Direction::Horizontal);
        return p;
    }
    bool onTouchBegan(Touch* t, Event* e) override {
        if (!TableView::onTouchBegan(t, e)) return false;
        startX = getContentOffset().x;
        return true;
    }
    void onTouchEnded(Touch* t, Event* e) override {
        TableView::onTouchEnded(t, e);
        unscheduleAllCallbacks();
        const float dx = startX - getContentOffset().x;
        const float w = getViewSize().width;
        if (dx >= w / 7 && page + 1 < numberOfCells()) {
            ++page;
            setContentOffset(Vec2(-w * float(page), 0), true);
        } else if (dx <= -w / 7 && page > 0) {
            --page;
            setContentOffset(Vec2(-w * float(page), 0), true);
        } else {
            setContentOffset(Vec2(startX, 0));
        }
    }
};
}  // namespace

TEST(TableViewPaging, ASubclassSnapsPagesWithTheAnimatedOffset) {
    HeadlessRunner run;
    Scene* scene = Scene::create();
    run.runScene(scene);
    Source source;
    source.count = 4;
    source.cellSize = Size(560, 300);
    Pager* pager = Pager::create(&source, Size(560, 300));
    ASSERT_NE(pager, nullptr);
    scene->addChild(pager);
    pager->reloadData();
    // 79 units (a finger that rests, so nothing glides): back to page 0.
    run.touchDown(0, {400, 150});
    run.touchMove(0, {321, 150});
    EXPECT_EQ(pager->getContentOffset(), Vec2(-79, 0));
    run.touchUp(0, {321, 150});
    EXPECT_EQ(pager->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(indicesInUse(pager), (std::vector<size_t>{0}));
    // 80 units, still moving when lifted: one page, in 0.15 s.
    run.drag({{400, 150}, {320, 150}}, 4);
    EXPECT_FALSE(pager->isDecelerating());
    EXPECT_TRUE(pager->isAnimatingContentOffset());
    run.runFrames(4);
    EXPECT_EQ(indicesInUse(pager), (std::vector<size_t>{0, 1}));  // both seen while sliding
    run.runFrames(5);
    EXPECT_EQ(pager->getContentOffset(), Vec2(-560, 0));
    EXPECT_EQ(indicesInUse(pager), (std::vector<size_t>{1}));
    EXPECT_EQ(pager->page, 1u);
    // A tap turns nothing and touches the page.
    pager->setDelegate(&source);
    source.journal.clear();
    run.tap({100, 100});
    EXPECT_EQ(source.journal, (Journal{"highlight 1", "unhighlight 1", "touched 1"}));
    EXPECT_EQ(pager->getContentOffset(), Vec2(-560, 0));
}
