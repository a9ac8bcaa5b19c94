// The pager driven by real drags and taps: the turn threshold at a seventh
// of a page, one page per swipe, the ends, the reports to the indicator and
// the listener, page reuse against load-all, page taps, and the indicator's
// geometry.
#include <gtest/gtest.h>

#include <string>

#include "WidgetFixture.h"
#include "engine/Engine.h"
#include "widgets/ItemCell.h"
#include "widgets/STIndicator.h"
#include "widgets/STPage.h"
#include "widgets/STPageController.h"

using namespace engine;
using widgettest::Journal;

namespace {

// A page that notes its refreshes; it has one tappable square (with an
// ItemCell of 100 + the page index) and one square without an ItemCell.
struct TestPage : STPage {
    Journal* journal = nullptr;
    int serial = 0;
    unsigned shown = 0;
    Node* item = nullptr;
    Node* plain = nullptr;

    static TestPage* create(Journal& journal, int serial, Size size, unsigned index) {
        auto* p = new TestPage();
        p->journal = &journal;
        p->serial = serial;
        if (!p->initWithColor({0, 0, 0, 0}, size.width, size.height)) {
            p->release();
            return nullptr;
        }
        p->item = Node::create();
        p->item->setContentSize({50, 50});
        p->item->setPosition(10, 10);
        p->addChild(p->item);
        p->plain = Node::create();
        p->plain->setContentSize({50, 50});
        p->plain->setPosition(100, 10);
        p->addChild(p->plain);
        p->show(index);
        p->autorelease();
        return p;
    }
    void show(unsigned index) {
        shown = index;
        item->setUserObject(ItemCell::create(100 + index));
    }
    void refreshPage(unsigned index) override {
        journal->push_back("refresh " + std::to_string(index) + " on #" + std::to_string(serial));
        show(index);
    }
    Node* onClickedPage(Touch* touch) override {
        for (Node* n : {item, plain}) {
            const Vec2 p = convertTouchToNodeSpace(touch);
            if (n->getBoundingBox().containsPoint(p)) return n;
        }
        return nullptr;
    }
};

// The owner: page source and listener, as the screens are.
struct Owner : Layer, STTableDelegate, STPageControllerListener {
    Journal* journal = nullptr;
    Size pageSize{560, 300};
    unsigned capacity = 5;
    int made = 0;
    STIndicator* indicator = nullptr;

    STPage* getANewPageAtIndex(unsigned index) override {
        journal->push_back("new " + std::to_string(index) + " as #" + std::to_string(made));
        return TestPage::create(*journal, made++, pageSize, index);
    }
    Size getPageSize() override { return pageSize; }
    unsigned getCapacity() override { return capacity; }
    void onPageClicked(Node* node, unsigned index) override {
        journal->push_back("clicked " + std::to_string(index) + (node ? "" : " without node"));
    }
    void onTurnPage(unsigned index) override {
        std::string line = "turn " + std::to_string(index);
        if (indicator) line += " (dot " + std::to_string(indicator->getCurrentIndex()) + ")";
        journal->push_back(line);
    }
};

struct PagerTest : widgettest::WidgetFixture {
    Owner owner;
    STPageController* pager = nullptr;
    static constexpr float kLeft = 200, kBottom = 100;  // the view's lower-left corner on screen

    void SetUp() override {
        WidgetFixture::SetUp();
        owner.journal = &journal;
        ASSERT_TRUE(owner.init());
    }
    void TearDown() override {
        if (pager) pager->removeFromParent();  // before the owner goes
        run.runFrames(1);
        WidgetFixture::TearDown();
    }
    void makePager(bool loadAll, unsigned capacity, Size page = {560, 300}) {
        owner.capacity = capacity;
        owner.pageSize = page;
        pager = loadAll ? STPageController::createLoadAll(&owner, page) : STPageController::create(&owner, page);
        ASSERT_NE(pager, nullptr);
        pager->setPosition(kLeft, kBottom);
        pager->setPageControllerListener(&owner);
        pager->setDirection(ScrollView::Direction::Horizontal);
        pager->reloadData();
        scene->addChild(pager, 10);
        journal.clear();
    }
    float offset() const { return pager->getContentOffset().x; }
    // The turns and clicks reported so far (page making left out).
    Journal reports() const {
        Journal out;
        for (const std::string& line : journal)
            if (line.rfind("turn", 0) == 0 || line.rfind("clicked", 0) == 0) out.push_back(line);
        return out;
    }
    // A leftward drag (negative: rightward) of `distance` along the view's middle.
    void swipe(float distance, float fromX = 0) {
        const float y = kBottom + 150;
        const float start = fromX != 0 ? fromX : (distance > 0 ? kLeft + 540 : kLeft + 20);
        run.drag({{start, y}, {start - distance, y}}, 4);
    }
};

}  // namespace

TEST_F(PagerTest, ASeventhOfAPageIsTheTurnThreshold) {
    makePager(false, 5);
    swipe(79);
    EXPECT_EQ(offset(), 0);  // jumped straight back, no animation
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);
    EXPECT_TRUE(reports().empty());

    swipe(80);
    EXPECT_EQ(pager->getFocusPageIndex(), 1u);
    EXPECT_EQ(reports(), (Journal{"turn 1"}));  // told at the start of the slide
    EXPECT_EQ(offset(), -80);
    run.runFrames(8);
    EXPECT_GT(offset(), -560);
    run.runFrames(1);  // 0.15 s
    EXPECT_EQ(offset(), -560);

    // Back the other way: the same threshold.
    journal.clear();
    swipe(-79);
    EXPECT_EQ(offset(), -560);
    swipe(-80);
    run.runSeconds(0.15);
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(reports(), (Journal{"turn 0"}));
    EXPECT_EQ(pager->getTouchStartPosition(), Vec2(0, 0));
}

TEST_F(PagerTest, ALongDragTurnsExactlyOnePage) {
    makePager(false, 5, {200, 300});
    pager->turnToPage(1);
    run.runSeconds(0.2);
    journal.clear();
    swipe(500, kLeft + 190);  // two and a half pages, the finger leaving the view
    EXPECT_EQ(pager->getFocusPageIndex(), 2u);
    run.runSeconds(0.2);
    EXPECT_EQ(offset(), -400);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "turn 2"), 1);
}

TEST_F(PagerTest, NothingTurnsPastEitherEnd) {
    makePager(false, 3);
    swipe(-200);  // rightward on the first page
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);

    pager->turnToPage(2);
    run.runSeconds(0.2);
    journal.clear();
    swipe(200);  // leftward on the last page
    EXPECT_EQ(offset(), -1120);
    EXPECT_EQ(pager->getFocusPageIndex(), 2u);
    EXPECT_FALSE(pager->turnPage(STPageController::TURN_NEXT));
    EXPECT_FALSE(pager->turnToPage(2));  // the focus page
    EXPECT_FALSE(pager->turnToPage(3));  // out of range
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(pager->turnToPage(0));
    EXPECT_FALSE(pager->turnPage(STPageController::TURN_PREVIOUS));
    EXPECT_EQ(journal, (Journal{"turn 0"}));
}

TEST_F(PagerTest, APagerWithoutPagesTurnsNothing) {
    makePager(false, 0);
    swipe(200);
    swipe(-200);
    run.runSeconds(0.2);
    EXPECT_FALSE(pager->turnPage(STPageController::TURN_NEXT));
    EXPECT_FALSE(pager->turnToPage(0));
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);
    EXPECT_EQ(offset(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PagerTest, ATouchThatCatchesASlidingTurnSettlesOnTheFocusPage) {
    makePager(false, 5);
    swipe(100);
    run.runFrames(3);  // the slide to page 1 is under way
    const float caught = offset();
    ASSERT_LT(caught, -100);
    ASSERT_GT(caught, -560);
    swipe(20);  // too short to turn: back to the page the turn was going to
    EXPECT_EQ(pager->getFocusPageIndex(), 1u);
    EXPECT_EQ(offset(), -560);
}

TEST_F(PagerTest, ACancelledDragSettlesOnTheFocusPage) {
    makePager(false, 5);
    const float y = kBottom + 150;
    run.touchDown(0, {600, y});
    run.touchMove(0, {500, y});
    run.touchMove(0, {400, y});
    ASSERT_EQ(offset(), -200);
    run.touchCancel(0, {400, y});
    run.runSeconds(0.2);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(pager->getFocusPageIndex(), 0u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PagerTest, ASecondFingerKeepsTheGestureGoing) {
    makePager(false, 5);
    pager->turnToPage(1);
    run.runSeconds(0.2);
    journal.clear();
    const float y = kBottom + 150;
    run.touchDown(0, {600, y});
    run.touchDown(1, {650, y});
    run.touchUp(0, {600, y});  // a finger is still down: no snapping yet
    EXPECT_EQ(pager->getTouchStartPosition(), Vec2(-560, 0));
    run.touchMove(1, {640, y});
    run.touchMove(1, {620, y});
    run.touchUp(1, {620, y});  // 30 units from where the gesture began
    EXPECT_EQ(pager->getFocusPageIndex(), 1u);
    EXPECT_EQ(offset(), -560);
    EXPECT_TRUE(reports().empty());
}

TEST_F(PagerTest, PagesAreReusedWithoutLoadAll) {
    owner.capacity = 5;
    pager = STPageController::create(&owner, owner.pageSize);
    ASSERT_NE(pager, nullptr);
    pager->setPosition(kLeft, kBottom);
    pager->setPageControllerListener(&owner);
    pager->reloadData();
    scene->addChild(pager);
    EXPECT_EQ(journal, (Journal{"new 0 as #0", "refresh 0 on #0"}));

    journal.clear();
    for (unsigned i = 1; i <= 3; ++i) {
        pager->turnToPage(i);
        run.runSeconds(0.2);
    }
    // The page that scrolled away is handed out again for the next index
    // (the turn is told as the slide starts, before the page comes into view).
    EXPECT_EQ(journal, (Journal{"turn 1", "new 1 as #1", "turn 2", "refresh 2 on #0", "turn 3", "refresh 3 on #1"}));
    EXPECT_EQ(owner.made, 2);
}

TEST_F(PagerTest, LoadAllMakesEveryPageOnceAndReloadRefreshesThemInOrder) {
    owner.capacity = 4;
    pager = STPageController::createLoadAll(&owner, owner.pageSize);
    ASSERT_NE(pager, nullptr);
    pager->setPosition(kLeft, kBottom);
    EXPECT_EQ(journal, (Journal{"new 0 as #0", "new 1 as #1", "new 2 as #2", "new 3 as #3"}));

    journal.clear();
    pager->setPageControllerListener(&owner);
    pager->setDirection(ScrollView::Direction::Horizontal);
    pager->reloadData();
    scene->addChild(pager);
    EXPECT_EQ(journal, (Journal{"refresh 0 on #0", "refresh 1 on #1", "refresh 2 on #2", "refresh 3 on #3"}));

    journal.clear();
    swipe(300);
    run.runSeconds(0.2);
    pager->turnToPage(3);
    run.runSeconds(0.2);
    swipe(-300);
    run.runSeconds(0.2);
    EXPECT_EQ(journal, (Journal{"turn 1", "turn 3", "turn 2"}));  // no page made or refreshed
    EXPECT_EQ(pager->getCellsInUse().size(), 4u);
}

TEST_F(PagerTest, TapsOnPageItems) {
    makePager(false, 3);
    const float y = kBottom + 35;
    run.tap({kLeft + 35, y});   // the item of page 0
    run.tap({kLeft + 125, y});  // a node without an ItemCell
    run.tap({kLeft + 300, y});  // nothing there
    EXPECT_EQ(journal, (Journal{"clicked 100"}));

    // A tap that became a drag is no tap.
    journal.clear();
    run.drag({{kLeft + 35, y}, {kLeft + 5, y}}, 3);
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(offset(), 0);

    pager->turnToPage(1);
    run.runSeconds(0.2);
    run.tap({kLeft + 35, y});
    EXPECT_EQ(reports(), (Journal{"turn 1", "clicked 101"}));

    // Without a listener, taps go nowhere.
    journal.clear();
    pager->setOnPageClickListener(nullptr);
    run.tap({kLeft + 35, y});
    EXPECT_TRUE(journal.empty());
}

TEST_F(PagerTest, TheIndicatorIsToldFirstThenTheListener) {
    SpriteFrame* dot = makeFrame("dot_2.png", 20, 20, {90, 90, 90, 255});
    SpriteFrame* focus = makeFrame("dot_1.png", 20, 20, {255, 255, 255, 255});
    makePager(false, 3);
    STIndicator* indicator = STIndicator::create(3, "dot_2.png", "dot_1.png");
    ASSERT_NE(indicator, nullptr);
    owner.indicator = indicator;
    pager->setIndicator(indicator);
    EXPECT_EQ(indicator->getTag(), 40);
    scene->addChild(indicator);

    swipe(100);
    EXPECT_EQ(reports(), (Journal{"turn 1 (dot 1)"}));
    EXPECT_TRUE(indicator->getDot(0)->isFrameDisplayed(dot));
    EXPECT_TRUE(indicator->getDot(1)->isFrameDisplayed(focus));
    pager->turnToPage(1);  // the focus page: nothing
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(PagerTest, IndicatorGeometry) {
    SpriteFrame* dot = makeFrame("dot_2.png", 20, 20);
    SpriteFrame* focus = makeFrame("dot_1.png", 20, 20);
    STIndicator* indicator = STIndicator::create(3, dot, focus);
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->getContentSize(), Size(80, 20));
    ASSERT_EQ(indicator->getDotCount(), 3u);
    const float xs[] = {0, 30, 60};
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(indicator->getDot(i)->getPosition(), Vec2(xs[i], 0));
        EXPECT_EQ(indicator->getDot(i)->getAnchorPoint(), Vec2(0, 0));
        EXPECT_TRUE(indicator->getDot(i)->isFrameDisplayed(i == 0 ? focus : dot));
    }
    EXPECT_EQ(indicator->getOpacity(), 0);

    indicator->onTurnPage(2);
    EXPECT_EQ(indicator->getCurrentIndex(), 2u);
    EXPECT_TRUE(indicator->getDot(0)->isFrameDisplayed(dot));
    EXPECT_TRUE(indicator->getDot(2)->isFrameDisplayed(focus));
    indicator->onTurnPage(7);  // no such dot: ignored
    EXPECT_EQ(indicator->getCurrentIndex(), 2u);

    // One dot; textures and image files; missing frames fail.
    EXPECT_EQ(STIndicator::create(1, dot, focus)->getContentSize(), Size(20, 20));
    STIndicator* fromTextures = STIndicator::create(2, dot->getTexture(), focus->getTexture());
    ASSERT_NE(fromTextures, nullptr);
    EXPECT_EQ(fromTextures->getContentSize(), Size(50, 20));
    EXPECT_EQ(STIndicator::create(2, "dot_2.png", "no-such-dot.png"), nullptr);
    EXPECT_EQ(STIndicator::createWithImageFiles(2, "no/such.png", "no/such.png"), nullptr);
}

TEST_F(PagerTest, PageBasics) {
    STPage* page = STPage::create();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getContentSize(), Size(1024, 768));
    ASSERT_EQ(page->getChildrenCount(), 1u);
    EXPECT_EQ(page->getChildren()[0], page->getBackground());
    EXPECT_EQ(page->getBackground()->getOpacity(), 0);
    EXPECT_EQ(STPage::create({1, 2, 3, 4})->getBackground()->getColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(page->onClickedPage(nullptr), nullptr);
    EXPECT_EQ(ItemCell::create(42)->getItemCellIndex(), 42u);

    // A scroll view without a delegate has no pages.
    STTableScrollView* empty = STTableScrollView::create(nullptr, {300, 200});
    ASSERT_NE(empty, nullptr);
    empty->reloadData();
    EXPECT_EQ(empty->numberOfCells(), 0u);
    EXPECT_EQ(empty->cellSizeForTable(empty), Size(0, 0));
}
