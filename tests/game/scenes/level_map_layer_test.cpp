// The level selection through real taps and swipes: pages of nine, the veils
// beyond the player's progress, the stars read under the key the finish
// panel writes, the notice for a level not yet open, the hand-over to the
// mode selection, and taps that must do nothing.

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/ColorLayer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "scenes/ChooseModeLayer.h"
#include "scenes/HomeLayer.h"
#include "scenes/LevelMapItem.h"
#include "scenes/LevelMapLayer.h"
#include "scenes/LevelMapPage.h"
#include "utilities/PersistentRecords.h"
#include "widgets/STButton.h"

using screentest::Screens;

namespace {

// The fixture puts the level selection on the screen and reads its parts back from the live nodes.
// Every helper looks the layer up again through page(), so results stay right after a swipe or a
// refill. A level is found by its number: the page is level / 9 and the slot is level % 9, so
// level 9 is slot 0 of page 1. The tests set the catalogue and the progress first and call open()
// after that.
struct LevelMap : Screens {
    explicit LevelMap(const gametest::GameRunnerConfig& config = {}) : Screens(config) {}

    // One frame runs before the look-up so that the new scene is in place. The result can be null,
    // which is why the callers assert on it.
    LevelMapLayer* open() {
        run.runScene(LevelMapLayer::scene({0, 0, 0, 0}));
        run.runFrames(1);
        return screen<LevelMapLayer>();
    }
    // Null both when the level selection isn't the running screen and when the pager has no page
    // at this index.
    LevelMapPage* page(unsigned index) const {
        auto* layer = screen<LevelMapLayer>();
        return layer ? dynamic_cast<LevelMapPage*>(layer->getPageController()->cellAtIndex(index)) : nullptr;
    }
    // The frame sprites of a page, slot by slot.
    std::vector<engine::Node*> frames(unsigned pageIndex) const {
        // A missing page gives an empty list, so a test fails on the count and not on a null
        // pointer.
        LevelMapPage* p = page(pageIndex);
        return p ? p->getFrameBatch()->getChildren() : std::vector<engine::Node*>{};
    }
    // Thumbnails of a page (the page layer's pictures tagged 40).
    std::vector<engine::Sprite*> thumbnails(unsigned pageIndex) const {
        // The pictures come in child order, which the tests take as slot order. The tag alone
        // isn't enough: a tagged child that is no Sprite is skipped.
        std::vector<engine::Sprite*> out;
        if (LevelMapPage* p = page(pageIndex))
            for (engine::Node* child : p->getBackground()->getChildren())
                if (child->getTag() == LevelMapPage::CONTENT_TAG)
                    if (auto* s = dynamic_cast<engine::Sprite*>(child)) out.push_back(s);
        return out;
    }
    // The veil is a ColorLayer hung directly on the thumbnail, so looking one level deep is
    // enough.
    static bool veiled(const engine::Sprite* thumbnail) {
        for (engine::Node* child : thumbnail->getChildren())
            if (dynamic_cast<engine::ColorLayer*>(child)) return true;
        return false;
    }
    // The star sprites whose x lies within the frame of a level's slot.
    std::vector<engine::Sprite*> starsOf(unsigned level) const {
        // All stars of a page share one batch and carry no level number, so position is the only
        // way to tell whose they are. The slot must have a frame, because the index isn't checked.
        std::vector<engine::Sprite*> out;
        LevelMapPage* p = page(level / 9);
        if (!p) return out;
        // The box and the star positions are compared without conversion, which works only while
        // the frame batch and the star batch share one coordinate space.
        const engine::Rect box = p->getFrameBatch()->getChildren()[level % 9]->getBoundingBox();
        for (engine::Node* child : p->getStarBatch()->getChildren()) {
            const engine::Vec2 at = child->getPosition();
            if (at.x >= box.minX() && at.x <= box.maxX() && at.y >= box.minY() && at.y <= box.maxY())
                out.push_back(static_cast<engine::Sprite*>(child));
        }
        // Sorted from left to right, so that index 0 is the left star whatever order they were
        // added in.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getPositionX() < b->getPositionX(); });
        return out;
    }
    // Compares the frame object with the cached one, not the look of the picture; any other frame
    // counts as not gold.
    static bool gold(const engine::Sprite* star) {
        return star->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName("ui03_star.png");
    }
    // Gives a point for a tap in world space. Page and frame must exist, as neither is checked.
    // The point moves with the pager, so for a level on another page ask after the swipe.
    engine::Vec2 levelCentre(unsigned level) const {
        LevelMapPage* p = page(level / 9);
        engine::Node* frame = p->getFrameBatch()->getChildren()[level % 9];
        return p->getFrameBatch()->convertToWorldSpace(frame->getPosition());
    }
    // A frame carries its level as the user object; null means that the frame stands for no level.
    static LevelMapItem* itemOf(engine::Node* frame) { return dynamic_cast<LevelMapItem*>(frame->getUserObject()); }
};

TEST(LevelMapLayer, PagesOfNineForCataloguesOf10And9And0Levels) {
    // The page count is the level count divided by nine, rounded up; perPage lists how many slots
    // are filled on each page.
    struct Case {
        size_t levels;
        unsigned pages;
        std::vector<size_t> perPage;
    };
    // Ten levels spill one onto a second page, nine fill one page without adding an empty one, and
    // zero give no page, so the loop over the pages is skipped.
    for (const Case& c : {Case{10, 2, {9, 1}}, Case{9, 1, {9}}, Case{0, 0, {}}}) {
        SCOPED_TRACE(c.levels);
        LevelMap s;
        // The catalogue has to be in place before open(), since the pages are filled from it.
        s.useCatalogue(screentest::levels(c.levels));
        LevelMapLayer* layer = s.open();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getCapacity(), c.pages);
        EXPECT_EQ(layer->getIndicator()->getDotCount(), c.pages);
        // All pages are in use from the start, not just the one in focus, so page 1 can be
        // examined below without a swipe.
        EXPECT_EQ(layer->getPageController()->getCellsInUse().size(), c.pages);
        for (unsigned p = 0; p < c.pages; ++p) {
            EXPECT_EQ(s.frames(p).size(), c.perPage[p]) << "page " << p;
            EXPECT_EQ(s.thumbnails(p).size(), c.perPage[p]) << "page " << p;
            EXPECT_TRUE(s.page(p)->isRefreshed());
            for (size_t slot = 0; slot < c.perPage[p]; ++slot) {
                LevelMapItem* item = LevelMap::itemOf(s.frames(p)[slot]);
                ASSERT_NE(item, nullptr);
                // The item holds the number within the whole catalogue, not within the page: slot
                // 0 of page 1 holds 1 * 9 + 0 = 9.
                EXPECT_EQ(item->getItemCellIndex(), p * 9 + slot);
                EXPECT_EQ(s.frames(p)[slot]->getPosition(), s.page(p)->getSlotCentres()[slot]);
            }
        }
        if (c.levels == 10) {
            // The tenth level sits in the top-left slot of the second page.
            const auto& centres = s.page(1)->getSlotCentres();
            // Slot 1 lies to the right of slot 0 and slot 3 lies below it. Since y grows upwards,
            // the lower row has the smaller y.
            EXPECT_LT(centres[0].x, centres[1].x);
            EXPECT_GT(centres[0].y, centres[3].y);
            EXPECT_EQ(s.frames(1)[0]->getPosition(), centres[0]);
        }
    }
}

TEST(LevelMapLayer, VeilsBeyondTheProgressAndStarsOnPlayableLevels) {
    // The flag is the highest level open to the player: 0 opens level 0 alone, 4 opens levels 0 to
    // 4.
    for (int flag : {0, 4}) {
        SCOPED_TRACE(flag);
        LevelMap s;
        s.useCatalogue(screentest::levels(10));
        // With 0 nothing is stored, so that round also covers the default of a new player.
        if (flag) PersistentRecords::setCompleteFlag(flag);
        ASSERT_NE(s.open(), nullptr);
        std::vector<engine::Sprite*> shown = s.thumbnails(0);
        // The second page is appended to the first, so shown[level] can be read by level number;
        // the assertion below keeps that index within range.
        for (engine::Sprite* t : s.thumbnails(1)) shown.push_back(t);
        ASSERT_EQ(shown.size(), 10u);
        for (unsigned level = 0; level < 10; ++level) {
            const bool playable = int(level) <= flag;
            // Veil, stars and the item's own state must agree for each level. With flag 4, level 4
            // is still open and level 5 is the first veiled one.
            EXPECT_EQ(LevelMap::veiled(shown[level]), !playable) << "level " << level;
            // A veiled level has no stars at all, while an open one has three even when nothing is
            // completed.
            EXPECT_EQ(s.starsOf(level).size(), playable ? 3u : 0u) << "level " << level;
            engine::Node* frame = level < 9 ? s.frames(0)[level] : s.frames(1)[0];
            EXPECT_EQ(LevelMap::itemOf(frame)->isPlayable(), playable) << "level " << level;
            // No mode has been completed here, so not one star may be gold.
            for (engine::Sprite* star : s.starsOf(level)) EXPECT_FALSE(LevelMap::gold(star));
        }
    }
}

TEST(LevelMapLayer, AWordModeCompletionShowsOneGoldStarAtTheLeft) {
    LevelMap s;
    s.useCatalogue(screentest::levels(3));
    // Flag 2 opens all three levels. Without it the veiled ones would have no stars and the reads
    // of index 0 below would run past the end.
    PersistentRecords::setCompleteFlag(2);
    PersistentRecords::setLevelModeCompleted("L01", 2);  // level 0, word mode
    ASSERT_NE(s.open(), nullptr);
    std::vector<engine::Sprite*> stars = s.starsOf(0);
    ASSERT_EQ(stars.size(), 3u);
    // Gold fills from the left by the number of completed modes, not by which mode it was: mode 2
    // alone lights star 0 and not star 2.
    EXPECT_TRUE(LevelMap::gold(stars[0]));
    EXPECT_FALSE(LevelMap::gold(stars[1]));
    EXPECT_FALSE(LevelMap::gold(stars[2]));
    // Level 2 shares L01's folder and resid, so it is complete in word mode too.
    EXPECT_TRUE(LevelMap::gold(s.starsOf(2)[0]));
    // Level 1 is the counter-check: it is open too, but nothing was recorded for it.
    EXPECT_FALSE(LevelMap::gold(s.starsOf(1)[0]));
}

TEST(LevelMapLayer, StarsAreReadUnderTheResidWhenItDiffersFromTheFolder) {
    LevelMap s;
    // folderid L01 / L02, resid L01_r / L02_r.
    s.useCatalogue(screentest::levels(2, "_r"));
    // Both levels are open, so each shows its three stars and only the colour depends on the key.
    PersistentRecords::setCompleteFlag(1);
    // Two modes under the resid of level 0 should light its two left stars.
    for (int mode : {0, 1}) PersistentRecords::setLevelModeCompleted("L01_r", mode);
    PersistentRecords::setLevelModeCompleted("L02", 2);  // the folder's name is not the key
    ASSERT_NE(s.open(), nullptr);
    std::vector<engine::Sprite*> first = s.starsOf(0), second = s.starsOf(1);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_TRUE(LevelMap::gold(first[0]));
    EXPECT_TRUE(LevelMap::gold(first[1]));
    EXPECT_FALSE(LevelMap::gold(first[2]));
    // The completion stored as L02 must not show, because this level's resid is L02_r.
    for (engine::Sprite* star : second) EXPECT_FALSE(LevelMap::gold(star));
}

TEST(LevelMapLayer, AVeiledLevelOnlyShowsTheNotice) {
    LevelMap s;
    s.useCatalogue(screentest::levels(10));
    LevelMapLayer* layer = s.open();
    ASSERT_NE(layer, nullptr);
    engine::Scene* before = s.scene();
    // With no progress stored only level 0 is open, so level 1 is the nearest one still veiled.
    s.run.tap(s.levelCentre(1));
    s.run.runFrames(2);
    EXPECT_EQ(s.scene(), before);
    // The tap sound is played for a refused level as well.
    EXPECT_EQ(s.tapSounds(), 1u);
    STAlertDialog* notice = Screens::dialogOn(layer);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getMessageLabel()->getString(), AppGlobal::getString("tips_not_play_pre"));
    // Without this check the comparison above would also pass if the text were missing and both
    // sides were empty.
    EXPECT_FALSE(notice->getMessageLabel()->getString().empty());
    EXPECT_EQ(notice->getLeftLabel()->getString(), AppGlobal::getString("button_ok"));
    // A null right label shows that the notice has a single button.
    EXPECT_EQ(notice->getRightLabel(), nullptr);

    // Its one button only closes it.
    engine::Node* ok = notice->getPopup()->getChildren().back()->getChildByTag(STAlertDialog::LEFT_BUTTON_TAG);
    // The button is sought by its tag under the last child of the popup, so a change in the
    // popup's child order shows up here.
    ASSERT_NE(ok, nullptr);
    s.run.tap(Screens::centreOf(ok));
    s.run.runFrames(1);
    EXPECT_EQ(Screens::dialogOn(layer), nullptr);
    EXPECT_EQ(s.scene(), before);
}

TEST(LevelMapLayer, APlayableLevelOpensItsModeSelection) {
    // The tap point is read from the frame itself, so the same steps serve both layouts.
    for (bool hd : {false, true}) {
        SCOPED_TRACE(hd);
        LevelMap s({.profile2048 = hd});
        s.useCatalogue(screentest::levels(10));
        // Level 4 is then the last open level, which tests the upper end of the range.
        PersistentRecords::setCompleteFlag(4);
        ASSERT_NE(s.open(), nullptr);
        s.run.tap(s.levelCentre(4));
        s.run.runFrames(1);
        auto* mode = s.screen<ChooseModeLayer>();
        ASSERT_NE(mode, nullptr);
        // The mode selection must receive the number of the tapped level, not just open.
        EXPECT_EQ(mode->getLevel(), 4u);
        EXPECT_EQ(s.tapSounds(), 1u);
    }
}

TEST(LevelMapLayer, ALevelOnTheSecondPageAfterASwipe) {
    LevelMap s;
    s.useCatalogue(screentest::levels(10));
    // Flag 9 opens the tenth level, the only one on the second page.
    PersistentRecords::setCompleteFlag(9);
    LevelMapLayer* layer = s.open();
    ASSERT_NE(layer, nullptr);
    // The drag starts in the middle of the pager and goes 300 to the left, which brings the next
    // page in from the right.
    const engine::Vec2 middle = Screens::centreOf(layer->getPageController());
    s.run.drag({middle, {middle.x - 300, middle.y}}, 6);
    // The page needs time to come to rest before any position on it is read.
    s.run.runSeconds(0.3);
    EXPECT_EQ(layer->getPageController()->getFocusPageIndex(), 1u);
    // The dots have to follow the pager, or they would point to the wrong page.
    EXPECT_EQ(layer->getIndicator()->getCurrentIndex(), 1u);
    // The centre is asked for only now, because the swipe has moved the second page.
    s.run.tap(s.levelCentre(9));
    s.run.runFrames(1);
    auto* mode = s.screen<ChooseModeLayer>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getLevel(), 9u);
}

TEST(LevelMapLayer, TapsOutsideEveryFrameAndTheBackKeyDoNothing) {
    LevelMap s;
    // Five levels fill slots 0 to 4, so slot 8 has a centre but no frame.
    s.useCatalogue(screentest::levels(5));
    LevelMapLayer* layer = s.open();
    ASSERT_NE(layer, nullptr);
    engine::Scene* before = s.scene();
    LevelMapPage* page = s.page(0);
    // The middle of the empty bottom-right slot, the gap between two frames,
    // and a corner of the screen outside the pager.
    const engine::Vec2 emptySlot = page->getBackground()->convertToWorldSpace(page->getSlotCentres()[8]);
    const engine::Rect first = s.frames(0)[0]->getBoundingBox(), second = s.frames(0)[1]->getBoundingBox();
    // The point lies halfway between the right edge of the first frame and the left edge of the
    // second. With edges at 280 and 300 it would be x = 290.
    const engine::Vec2 gap =
        page->getFrameBatch()->convertToWorldSpace({(first.maxX() + second.minX()) / 2, first.midY()});
    for (engine::Vec2 at : {emptySlot, gap, engine::Vec2{1000, 20}}) {
        s.run.tap(at);
        s.run.runFrames(1);
    }
    s.run.pressBack();
    s.run.runFrames(1);
    EXPECT_EQ(s.scene(), before);
    // A tap that meets no frame is silent, unlike one on a veiled level.
    EXPECT_EQ(s.tapSounds(), 0u);
    EXPECT_EQ(Screens::dialogOn(layer), nullptr);
}

TEST(LevelMapLayer, TheBackButtonGoesHomeWithoutTheResumeVariant) {
    LevelMap s;
    s.useCatalogue(screentest::levels(3));
    LevelMapLayer* layer = s.open();
    ASSERT_NE(layer, nullptr);
    // The search covers the layer's direct children and keeps the last STButton it meets.
    STButton* back = nullptr;
    for (engine::Node* child : layer->getChildren())
        if (auto* b = dynamic_cast<STButton*>(child)) back = b;
    ASSERT_NE(back, nullptr);
    s.run.tap(Screens::centreOf(back));
    s.run.runFrames(1);
    auto* home = s.screen<HomeLayer>();
    ASSERT_NE(home, nullptr);
    // No game was left behind on this way, so the home screen must not offer to resume one.
    EXPECT_FALSE(home->isWithResume());
    EXPECT_EQ(s.scene()->getTag(), HomeLayer::SCENE_TAG);
    EXPECT_EQ(s.tapSounds(), 1u);
}

TEST(LevelMapLayer, LayoutOfBothProfiles) {
    for (bool hd : {false, true}) {
        SCOPED_TRACE(hd);
        LevelMap s({.profile2048 = hd});
        s.useCatalogue(screentest::levels(10));
        LevelMapLayer* layer = s.open();
        ASSERT_NE(layer, nullptr);
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        // A page takes nine tenths of the visible width and eight tenths of its height; the strip
        // left over holds the dots.
        EXPECT_EQ(layer->getPageSize(), engine::Size(visible.width * 0.9f, visible.height * 0.8f));
        STButton* back = nullptr;
        for (engine::Node* child : layer->getChildren())
            if (auto* b = dynamic_cast<STButton*>(child)) back = b;
        ASSERT_NE(back, nullptr);
        // With the anchor at the top left, the position below is the button's own corner: 10 in
        // and 5 down, doubled on the larger profile.
        EXPECT_EQ(back->getAnchorPoint(), engine::Vec2(0, 1));
        EXPECT_EQ(back->getPosition(), engine::Vec2(hd ? 20 : 10, visible.height - (hd ? 10 : 5)));
        // Frames, then thumbnails, then stars.
        LevelMapPage* page = s.page(0);
        EXPECT_LT(page->getFrameBatch()->getLocalZOrder(), s.thumbnails(0)[0]->getLocalZOrder());
        // The veil hangs on the thumbnail, so this order also settles that stars are drawn above
        // the picture.
        EXPECT_LT(s.thumbnails(0)[0]->getLocalZOrder(), page->getStarBatch()->getLocalZOrder());
    }
}

TEST(LevelMapLayer, TheDotsSitOnScreenCentredBelowThePages) {
    struct Case {
        bool hd;
        int width, height;
    };
    // The second case has a wider shape than the other two, which are both 4:3, so the placement
    // is also tested where the proportions differ.
    for (const Case& c : {Case{false, 1024, 768}, Case{false, 1920, 1080}, Case{true, 2048, 1536}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        LevelMap s({.profile2048 = c.hd, .frameWidth = c.width, .frameHeight = c.height});
        // Thirty levels make four pages: 9 + 9 + 9 + 3.
        s.useCatalogue(screentest::levels(30));
        LevelMapLayer* layer = s.open();
        ASSERT_NE(layer, nullptr);
        const engine::Vec2 origin = engine::Director::getInstance().getVisibleOrigin();
        const engine::Size visible = engine::Director::getInstance().getVisibleSize();
        STIndicator* dots = layer->getIndicator();
        ASSERT_EQ(dots->getDotCount(), 4u);
        const engine::Size size = dots->getContentSize();
        // Both corners go through the node's transform, so a scaled or shifted row of dots is
        // measured as it appears on screen.
        const engine::Vec2 low = dots->convertToWorldSpace({0, 0}), high = dots->convertToWorldSpace({size.width, size.height});
        // The lower edge of the pages is the pager's centre less half a page height.
        const float pagesBottom = Screens::centreOf(layer->getPageController()).y - layer->getPageSize().height / 2;
        EXPECT_GT(low.y, origin.y);
        EXPECT_LT(high.y, pagesBottom);
        // The row sits midway in the strip below the pages. With the origin at 0, pages ending at
        // 76.8 and dots 16 high, the gap is 30.4 on either side.
        EXPECT_NEAR(low.y - origin.y, pagesBottom - high.y, 0.5f);
        // The visible origin is added because it need not be zero; leaving it out would put the
        // expected centre off by that much.
        EXPECT_NEAR((low.x + high.x) / 2, origin.x + visible.width / 2, 0.5f);
    }
}

TEST(LevelMapLayer, AMissingThumbnailCutsThePageShort) {
    LevelMap s;
    std::vector<screentest::Level> records = screentest::levels(6);
    // Only the third record is spoilt; the three after it still name their usual pictures.
    records[2].thumbnail = "no_such_thumb.jpg";
    s.useCatalogue(records);
    // All six levels are open, so the short page can't be put down to missing progress.
    PersistentRecords::setCompleteFlag(5);
    ASSERT_NE(s.open(), nullptr);
    // The third frame stands without picture, stars or level; nothing after it.
    ASSERT_EQ(s.frames(0).size(), 3u);
    EXPECT_EQ(s.thumbnails(0).size(), 2u);
    // The frame is made before the picture is found to be missing, so it stands there without an
    // item.
    EXPECT_EQ(LevelMap::itemOf(s.frames(0)[2]), nullptr);
    EXPECT_TRUE(s.run.log().contains("no_such_thumb.jpg"));
    // A tap on it does nothing but the tap sound.
    engine::Scene* before = s.scene();
    s.run.tap(s.levelCentre(2));
    s.run.runFrames(1);
    EXPECT_EQ(s.scene(), before);
    EXPECT_EQ(Screens::dialogOn(s.screen<LevelMapLayer>()), nullptr);
}

TEST(LevelMapLayer, ResetEmptiesAPageAndItFillsAgain) {
    LevelMap s;
    s.useCatalogue(screentest::levels(4));
    ASSERT_NE(s.open(), nullptr);
    LevelMapPage* page = s.page(0);
    page->reset();
    EXPECT_FALSE(page->isRefreshed());
    EXPECT_EQ(s.frames(0).size(), 0u);
    EXPECT_EQ(s.thumbnails(0).size(), 0u);
    // Level 0 is open without any stored progress and had its three stars, so the reset really had
    // something to remove here.
    EXPECT_EQ(page->getStarBatch()->getChildrenCount(), 0u);
    page->refreshPage(0);
    EXPECT_EQ(s.frames(0).size(), 4u);
    EXPECT_EQ(s.thumbnails(0).size(), 4u);
    page->refreshPage(0);  // once only
    // A second filling would have left eight frames, four on top of four.
    EXPECT_EQ(s.frames(0).size(), 4u);
}

TEST(LevelMapLayer, WithoutItsSheetTheScreenIsNotMadeAndTheSceneStaysEmpty) {
    // No picture sheet can be loaded from a folder that doesn't exist.
    LevelMap s({.resources = "/nonexistent-resources"});
    s.useCatalogue(screentest::levels(3));
    EXPECT_EQ(LevelMapLayer::create({0, 0, 0, 0}), nullptr);
    engine::Scene* scene = LevelMapLayer::scene({0, 0, 0, 0});
    // scene() still hands back a scene when the layer can't be made, so its callers get an empty
    // screen and not a null pointer.
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
