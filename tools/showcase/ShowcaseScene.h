#pragma once
// The showcase's one scene: a scroll and zoom view over a large landscape
// with a batch of hidden shapes and spinning coins on it, labels in five
// scripts, a bar and a radial progress timer, a menu, a zoom slider and a
// table of the hidden shapes (touch one and the view flies to it).
//
// Layout is in design units: at least 1024 x 768 is visible whatever the
// frame's shape (the wider side grows), the panels keep to the corners.

#include <string>
#include <vector>

#include "ShowcaseAssets.h"
#include "engine/Label.h"
#include "engine/ParticleSystem.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TableView.h"

namespace engine {
class ControlSlider;
class MenuItem;
class ProgressTimer;
}  // namespace engine

namespace showcase {

// Where the scene puts things (the screenshot test reads these too).
struct Layout {
    static constexpr float kMargin = 24;
    // The scroll view's size on a 1024 x 768 frame (it takes what room there is).
    static constexpr float kMapViewWidth = 600, kMapViewHeight = 450;
    static constexpr float kMapViewBottom = 294;
    static constexpr float kColumnWidth = 352;
    static constexpr float kInitialZoom = 0.42f;
    static constexpr engine::Vec2 kInitialLook{1100, 640};  // map point in the middle of the view
    static constexpr float kBarSeconds = 4, kRadialSeconds = 3.5f;
};

// A shape hidden on the map, as the table lists it.
struct HiddenShape {
    std::string frame;
    std::string title;
    engine::Vec2 position;  // in the map's space
};

class ShowcaseScene : public engine::Scene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static ShowcaseScene* create(const ShowcaseAssets& assets);

    // ---- what the scene is made of (for tests and tools) ----
    engine::ScrollView* mapView() const { return mapView_; }
    engine::TableView* table() const { return table_; }
    engine::MenuItem* zoomInItem() const { return zoomInItem_; }
    engine::MenuItem* zoomOutItem() const { return zoomOutItem_; }
    engine::ControlSlider* slider() const { return slider_; }
    const std::vector<HiddenShape>& shapes() const { return shapes_; }
    // Plays the particle burst at a point of the map.
    void burstAt(const engine::Vec2& mapPoint);

    void update(float dt) override;

    // ---- table ----
    engine::Size cellSizeForTable(engine::TableView* table) override;
    size_t numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, size_t idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

private:
    explicit ShowcaseScene(const ShowcaseAssets& assets) : assets_(assets) {}
    bool init() override;

    void addBackground();
    void addMapView();
    void addTitle();
    void addLabels();
    void addProgressTimers();
    void addMenu();
    void addSlider();
    void addTable();
    // The labels' panel, from the top of the visible area down.
    float labelsTop() const;
    float labelsBottom() const { return labelsTop() - (kLabelRow * 5 + 30); }
    static constexpr float kLabelRow = 50;
    engine::Node* addPanel(float x, float y, float w, float h, const std::string& caption);

    void zoomBy(float factor);
    void setZoom(float zoom);
    void showZoom();
    void autoBurst(float dt);

    const ShowcaseAssets& assets_;
    engine::Size visible_;
    float columnX_ = 0;  // left edge of the right-hand column

    engine::ScrollView* mapView_ = nullptr;
    engine::Node* map_ = nullptr;
    engine::RefPtr<engine::ParticleSystem> burst_;
    std::vector<HiddenShape> shapes_;
    size_t nextBurst_ = 0;

    engine::ProgressTimer* bar_ = nullptr;
    engine::ProgressTimer* radial_ = nullptr;
    engine::Label* barText_ = nullptr;
    engine::Label* radialText_ = nullptr;
    int barShown_ = -1, radialShown_ = -1;

    engine::MenuItem* zoomInItem_ = nullptr;
    engine::MenuItem* zoomOutItem_ = nullptr;
    engine::ControlSlider* slider_ = nullptr;
    engine::Label* zoomText_ = nullptr;
    bool updatingSlider_ = false;

    engine::TableView* table_ = nullptr;
};

}  // namespace showcase
