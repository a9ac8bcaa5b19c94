// The showcase's scene under the headless runner: its controls are wired to
// the scroll view (menu, slider, table) and the picture follows a finger.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ShowcaseAssets.h"
#include "ShowcaseScene.h"
#include "engine/ControlSlider.h"
#include "engine/MenuItem.h"
#include "engine/headless/HeadlessRunner.h"

namespace {

using engine::Vec2;

Vec2 centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

class ShowcaseSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(folder_.create(error)) << error;
        ASSERT_TRUE(showcase::makeAssets(folder_, assets_, error)) << error;
        run_ = std::make_unique<engine::HeadlessRunner>();
        scene_ = showcase::ShowcaseScene::create(assets_);
        ASSERT_NE(scene_, nullptr);
        run_->runScene(scene_);
        run_->runFrames(2);
    }
    void TearDown() override { run_.reset(); }

    showcase::AssetFolder folder_;
    showcase::ShowcaseAssets assets_;
    std::unique_ptr<engine::HeadlessRunner> run_;
    showcase::ShowcaseScene* scene_ = nullptr;
};

TEST_F(ShowcaseSceneTest, MenuSliderAndTableDriveThePicture) {
    engine::ScrollView* map = scene_->mapView();
    ASSERT_TRUE(map && scene_->slider() && scene_->zoomInItem() && scene_->zoomOutItem());
    EXPECT_FLOAT_EQ(map->getZoomScale(), showcase::Layout::kInitialZoom);

    run_->tap(centreOf(scene_->zoomInItem()));
    EXPECT_NEAR(map->getZoomScale(), showcase::Layout::kInitialZoom * 1.25f, 1e-4f);
    EXPECT_NEAR(scene_->slider()->getValue(), map->getZoomScale(), 1e-4f);

    // A tap at the slider's left end zooms all the way out; "Zoom out" is then off.
    const engine::Size track = scene_->slider()->getContentSize();
    run_->tap(scene_->slider()->convertToWorldSpace(Vec2(0, track.height / 2)));
    EXPECT_NEAR(map->getZoomScale(), map->getMinScale(), 1e-3f);
    EXPECT_FALSE(scene_->zoomOutItem()->isEnabled());
    EXPECT_TRUE(scene_->zoomInItem()->isEnabled());
    run_->tap(centreOf(scene_->zoomOutItem()));
    EXPECT_NEAR(map->getZoomScale(), map->getMinScale(), 1e-3f);

    // Tapping the first row of the table flies the view to that shape.
    run_->tap(centreOf(scene_->zoomInItem()));
    engine::TableViewCell* first = scene_->table()->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    const engine::Size cell = scene_->cellSizeForTable(scene_->table());
    run_->tap(first->convertToWorldSpace(Vec2(cell.width / 2, cell.height / 2)));
    run_->runSeconds(0.6);
    const float zoom = map->getZoomScale();
    const Vec2 shape = scene_->shapes()[0].position;
    const engine::Size view = map->getViewSize();
    const Vec2 wanted = map->clampedOffset(Vec2(view.width / 2 - shape.x * zoom, view.height / 2 - shape.y * zoom));
    EXPECT_NEAR(map->getContentOffset().x, wanted.x, 0.5f);
    EXPECT_NEAR(map->getContentOffset().y, wanted.y, 0.5f);
}

TEST_F(ShowcaseSceneTest, ThePictureFollowsFingers) {
    engine::ScrollView* map = scene_->mapView();
    const Vec2 before = map->getContentOffset();
    const Vec2 start = centreOf(map);
    run_->drag({start, start + Vec2(-40, -20), start + Vec2(-80, -40)}, 4);
    run_->runSeconds(1);  // deceleration and the slide back inside end
    const Vec2 after = map->getContentOffset();
    EXPECT_LT(after.x, before.x - 70);
    EXPECT_LT(after.y, before.y - 30);
    EXPECT_EQ(map->clampedOffset(after), after);

    // Two fingers spreading zoom in (the wheel does the same in a window);
    // the slider and the menu follow.
    run_->pinch(centreOf(map), 100, 150);
    EXPECT_NEAR(map->getZoomScale(), showcase::Layout::kInitialZoom * 1.5f, 0.01f);
    EXPECT_NEAR(scene_->slider()->getValue(), map->getZoomScale(), 1e-4f);
}

TEST_F(ShowcaseSceneTest, BackKeyEndsIt) {
    run_->pressBack();
    run_->runFrames(1);
    EXPECT_TRUE(run_->director().hasEnded());
}

}  // namespace
