/*
 * Builds the showcase's one scene and keeps its parts in step. init loads the sheet's frames, then
 * adds the pieces in an order that matters: the map view fills shapes_, which the table lists and
 * the automatic bursts walk through, and the slider goes into the panel that holds the progress
 * bar. The buttons and the slider change the zoom through setZoom; when the view reports a zoom to
 * scrollViewDidZoom, showZoom brings buttons, slider and text up to date. update keeps the two
 * percentage labels in line with their timers.
 */
#include "ShowcaseScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Animation.h"
#include "engine/ColorLayer.h"
#include "engine/CompositeActions.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/InstantActions.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ProgressActions.h"
#include "engine/ProgressTimer.h"
#include "engine/SpriteActions.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TransformActions.h"

using namespace engine;

namespace showcase {

namespace {

constexpr Color4B kPanel{36, 40, 58, 255};
constexpr Color4B kPanelEdge{92, 112, 180, 255};
constexpr Color4B kCaption{150, 160, 196, 255};
// In seconds: bursts go off at about 0.3, 2.6, 4.9 and so on, so a screenshot at the default 3
// seconds comes some 0.4 seconds after the second one.
constexpr float kBurstFirst = 0.3f, kBurstEvery = 2.3f;

// The default anchor places a label by the middle of its left end. Headings pass {0, 1} to hang
// from their top left corner, and the figures at a panel's right side pass {1, 0}, so that they
// grow to the left as digits are added.
Label* textLabel(const std::string& text, const char* font, float size, Color4B colour, Vec2 anchor = {0, 0.5f},
                 Size box = {}, TextHAlign align = TextHAlign::Left) {
    Label* label = Label::create(text, font, size, box, align);
    label->setTextColor(colour);
    label->setAnchorPoint(anchor);
    return label;
}

// A row of the table: the cell's plate, the shape's picture and two lines of text.
class ShapeCell : public TableViewCell {
public:
    static ShapeCell* create() {
        auto* cell = new ShapeCell();
        return autoreleased(cell, cell->init());
    }

    // Fails when the sheet lacks the plate or the star. The star is only a placeholder: show()
    // puts in the row's own picture and texts, and has to be called before the cell means
    // anything.
    bool init() override {
        if (!TableViewCell::init()) return false;
        plate_ = Sprite::createWithSpriteFrameName("cell.png");
        if (!plate_) return false;
        plate_->setAnchorPoint({0, 0});
        addChild(plate_);
        icon_ = Sprite::createWithSpriteFrameName("star_gold.png");
        if (!icon_) return false;
        icon_->setPosition(30, 26);
        icon_->setScale(0.62f);
        addChild(icon_, 1);
        title_ = textLabel("", kLatinFont, 18, {240, 242, 250, 255});
        title_->setPosition(62, 34);
        addChild(title_, 1);
        detail_ = textLabel("", kLatinFont, 13, kCaption);
        detail_->setPosition(62, 15);
        addChild(detail_, 1);
        return true;
    }

    void show(const HiddenShape& shape) {
        icon_->setSpriteFrame(shape.frame);
        title_->setString(shape.title);
        char where[64];
        std::snprintf(where, sizeof where, "hidden at %.0f, %.0f", double(shape.position.x), double(shape.position.y));
        detail_->setString(where);
    }
    // The plate is tinted by multiplying its colour, so white gives back the picture as it was
    // painted.
    void highlight(bool on) { plate_->setColor(on ? Color3B{255, 214, 150} : Color3B::white()); }
    // Clears the tint, so that a cell used again for another row doesn't start out highlighted.
    void reset() override { highlight(false); }

private:
    Sprite* plate_ = nullptr;
    Sprite* icon_ = nullptr;
    Label* title_ = nullptr;
    Label* detail_ = nullptr;
};

// Looks up the title for a frame name, such as "leaf.png" to "Leaf". A frame that isn't listed is
// shown under its file name, so a new shape works before it has a title here.
std::string titleOf(const std::string& frame) {
    static const std::pair<const char*, const char*> names[] = {
        {"star_gold.png", "Gold star"}, {"star_red.png", "Red star"},     {"gem_blue.png", "Blue gem"},
        {"gem_green.png", "Green gem"}, {"orb_purple.png", "Purple orb"}, {"heart_pink.png", "Pink heart"},
        {"leaf.png", "Leaf"},           {"flower.png", "Daisy"},
    };
    for (const auto& [file, name] : names)
        if (frame == file) return name;
    return frame;
}

}  // namespace

ShowcaseScene* ShowcaseScene::create(const ShowcaseAssets& assets) {
    auto* scene = new ShowcaseScene(assets);
    return autoreleased(scene, scene->init());
}

bool ShowcaseScene::init() {
    if (!Scene::init()) return false;
    visible_ = Director::getInstance().getVisibleSize();
    // The right-hand column's left edge. The pieces below take their places and widths from it, so
    // it has to be set before the first of them is added.
    columnX_ = visible_.width - Layout::kMargin - Layout::kColumnWidth;
    // Has to come before the pieces: they make their sprites by frame name, and those names come
    // from this sheet.
    if (!SpriteFrameCache::getInstance().addSpriteFramesWithFile(assets_.sheetPlist)) return false;

    addBackground();
    addMapView();
    addTitle();
    addLabels();
    addProgressTimers();
    addMenu();
    addSlider();
    addTable();
    // The controls exist only now; this gives the buttons, the slider and the zoom text their
    // first state.
    showZoom();

    auto* keys = KeyListener::create();
    keys->onKeyReleased = [](int key, Event*) {
        if (key == KEY_BACK) Director::getInstance().end();
    };
    Director::getInstance().eventDispatcher().addListener(keys, this);
    scheduleUpdate();
    // The map view is the one piece the scene can't do without. A missing background, slider or
    // table leaves a gap but doesn't fail init.
    return mapView_ != nullptr;
}

// ---- pieces ----

void ShowcaseScene::addBackground() {
    // A tiny picture stretched over the whole frame: 2 x 256 pixels, three bytes each, with no
    // padding between rows.
    Image gradient;
    gradient.width = 2;
    gradient.height = 256;
    gradient.format = PixelFormat::RGB888;
    gradient.pixels.resize(2 * 256 * 3);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &gradient.pixels[size_t(y * 2 + x) * 3];
            // t runs from 0 in row 0 to exactly 1 in row 255, so the colour goes from 30, 34, 50
            // to 14, 16, 24. In row 51, t is 0.2 and the colour rounds to 27, 30, 45.
            const float t = float(y) / 255.f;
            p[0] = uint8_t(std::lround(30 - 16 * t));
            p[1] = uint8_t(std::lround(34 - 18 * t));
            p[2] = uint8_t(std::lround(50 - 26 * t));
        }
    Texture* texture = TextureCache::getInstance().addImage(gradient, "showcase/background");
    if (!texture) return;
    Sprite* background = Sprite::createWithTexture(texture);
    background->setAnchorPoint({0, 0});
    // Stretches 2 x 256 to the visible size; a width of 1024 gives a horizontal scale of 512. The
    // -10 below keeps it behind the panels, which sit at -5.
    background->setScale(visible_.width / 2, visible_.height / 256);
    addChild(background, -10);
}

// Adds a plate with a bright two-unit strip along its top edge and returns it, so that callers can
// add children in the panel's own coordinates, measured from its lower left corner. An empty
// caption adds no label.
Node* ShowcaseScene::addPanel(float x, float y, float w, float h, const std::string& caption) {
    ColorLayer* panel = ColorLayer::create(kPanel, w, h);
    panel->setPosition(x, y);
    addChild(panel, -5);
    ColorLayer* edge = ColorLayer::create(kPanelEdge, w, 2);
    edge->setPosition(0, h - 2);
    panel->addChild(edge);
    if (!caption.empty()) {
        Label* label = textLabel(caption, kLatinFont, 13, kCaption, {0, 1});
        label->setPosition(12, h - 8);
        panel->addChild(label);
    }
    return panel;
}

void ShowcaseScene::addMapView() {
    Texture* mapTexture = TextureCache::getInstance().addImage(assets_.map, "showcase/map");
    Texture* sheet = TextureCache::getInstance().addImage(assets_.sheetTexture);
    if (!mapTexture || !sheet) return;

    // Leaves one margin at the left of the view and one between it and the column. The dark frame
    // behind it reaches 4 units further on each side.
    const float viewW = columnX_ - 2 * Layout::kMargin;
    const float viewH = visible_.height - Layout::kMargin - Layout::kMapViewBottom;
    ColorLayer* frame = ColorLayer::create({14, 16, 24, 255}, viewW + 8, viewH + 8);
    frame->setPosition(Layout::kMargin - 4, Layout::kMapViewBottom - 4);
    addChild(frame, -5);

    map_ = Node::create();
    map_->setContentSize(Size(kMapWidth, kMapHeight));
    Sprite* picture = Sprite::createWithTexture(mapTexture);
    picture->setAnchorPoint({0, 0});
    map_->addChild(picture);

    // The hidden shapes: one batch of the sheet's texture, drawn in one run.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet, 40);
    // The batch is made for 40 sprites and gets at most 35: 32 shapes and 3 coins. Its children
    // have to come from the sheet's texture, as these do.
    map_->addChild(batch, 1);
    // A fixed seed gives the same run of numbers at each start, so screenshots can be compared.
    uint32_t seed = 20240611;
    auto next = [&seed](float a, float b) {
        // A linear congruential step that relies on uint32_t wrapping around. The low 8 bits, the
        // least random ones, are dropped; the other 24 fit a float exactly and give a fraction
        // from 0 to just under 1, which is then spread over a to b.
        seed = seed * 1664525u + 1013904223u;
        return a + (b - a) * float(seed >> 8) / float(1u << 24);
    };
    for (int i = 0; i < 32; ++i) {
        // Goes round the frame names, so with eight of them each comes up four times. The list
        // must not be empty, since its size is the divisor.
        const std::string& frameName = assets_.shapeFrames[size_t(i) % assets_.shapeFrames.size()];
        // Only names that begin with "star" count as sky shapes. They go high up, from 860 to
        // 1416; the others stay on the ground between 80 and 500.
        const bool sky = frameName.rfind("star", 0) == 0;
        const Vec2 where(next(90, kMapWidth - 90), sky ? next(860, kMapHeight - 120) : next(80, 500));
        Sprite* shape = Sprite::createWithSpriteFrameName(frameName);
        if (!shape) continue;
        shape->setPosition(where);
        shape->setRotation(next(-25, 25));
        shape->setScale(next(0.8f, 1.3f));
        if (i % 5 == 0) shape->setFlippedX(true);
        batch->addChild(shape);
        // The second step undoes the first, since 1.12 times 1 / 1.12 is 1, so the size doesn't
        // drift however long this runs. The period differs with i % 4, from 0.9 to 1.2 seconds a
        // step, which keeps neighbours from pulsing together.
        shape->runAction(
            RepeatForever::create(Sequence::create({ScaleBy::create(0.9f + 0.1f * float(i % 4), 1.12f),
                                                    ScaleBy::create(0.9f + 0.1f * float(i % 4), 1 / 1.12f)})));
        // Only shapes that got a sprite are recorded, and the table's row numbers are indices into
        // this list. The position is kept in map units, whatever the zoom.
        shapes_.push_back({frameName, titleOf(frameName), where});
    }

    // Spinning coins on the road, each a little behind the one before.
    Animation* spin = Animation::create();
    for (int i = 0; i < kCoinFrames; ++i)
        spin->addSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(coinFrameName(i)));
    // Eight frames of 0.07 seconds make one turn in 0.56 seconds.
    spin->setDelayPerUnit(0.07f);
    const Vec2 coinPlaces[] = {{1220, 300}, {1160, 200}, {1090, 100}};
    for (int i = 0; i < 3; ++i) {
        Sprite* coin = Sprite::createWithSpriteFrameName(coinFrameName(0));
        if (!coin) break;
        coin->setPosition(coinPlaces[i]);
        coin->setScale(1.6f);
        batch->addChild(coin, 2);
        coin->runAction(Sequence::create({DelayTime::create(0.15f * float(i)), CallFuncN::create([spin](Node* node) {
                                              node->runAction(RepeatForever::create(Animate::create(spin)));
                                          })}));
        // The bobbing is an action of its own beside the spinning: 14 units up and the same 14
        // down, 1.2 seconds in all, so the coin comes back to its place.
        coin->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.6f, {0, 14}), MoveBy::create(0.6f, {0, -14})})));
    }

    burst_ = ParticleSystem::create(assets_.burstPlist);
    if (burst_) {
        burst_->setPositionType(ParticleSystem::PositionType::Relative);
        // Keeps the system quiet until burstAt starts it at a chosen place.
        burst_->stopSystem();
        map_->addChild(burst_.get(), 5);
    }

    mapView_ = ScrollView::create(Size(viewW, viewH), map_);
    if (!mapView_) return;
    mapView_->setPosition(Layout::kMargin, Layout::kMapViewBottom);
    mapView_->setDirection(ScrollView::Direction::Both);
    // The larger ratio makes the picture cover the view both ways at the smallest zoom. A 700 x
    // 400 view gives 0.342 and 0.260; at 0.342 the picture is 700 x 525, while 0.260 would leave a
    // gap at the side.
    mapView_->setMinScale(std::max(viewW / kMapWidth, viewH / kMapHeight));
    mapView_->setMaxScale(1.5f);
    mapView_->setDelegate(static_cast<TableViewDelegate*>(this));
    addChild(mapView_);
    // The zoom goes in before the offset, because the offset below is worked out for this scale:
    // it puts the map point kInitialLook in the middle of the view.
    mapView_->setZoomScale(Layout::kInitialZoom);
    const Vec2 look = Layout::kInitialLook;  // the coins, the road and the lake
    mapView_->setContentOffset(mapView_->clampedOffset(
        Vec2(viewW / 2 - look.x * Layout::kInitialZoom, viewH / 2 - look.y * Layout::kInitialZoom)));

    // The repeating timer is started from the first burst, so its interval is counted from there
    // and not from the building of the scene.
    scheduleOnce(
        [this](float) {
            autoBurst(0);
            schedule([this](float dt) { autoBurst(dt); }, "burst", kBurstEvery);
        },
        kBurstFirst, "first burst");
}

void ShowcaseScene::addTitle() {
    Label* title = textLabel("Engine showcase", kLatinFont, 30, {250, 250, 255, 255}, {0, 1});
    title->setPosition(columnX_, visible_.height - Layout::kMargin + 4);
    addChild(title);
    Label* hint = textLabel("Drag or pinch the picture (the wheel zooms), tap a row of the table, Esc quits.",
                            kLatinFont, 13, kCaption, {0, 1}, Size(Layout::kColumnWidth, 0));
    hint->setPosition(columnX_, visible_.height - Layout::kMargin - 36);
    addChild(hint);
}

// The panel's height and the loop both count five rows, and the caption says five too; a script
// added to the list needs all three changed. The Arabic line is aligned right, which needs the
// box: without a width there is no edge to align to.
void ShowcaseScene::addLabels() {
    struct Line {
        const char* script;
        const char* text;
        const char* font;
        TextHAlign align;
    };
    const Line lines[] = {
        {"Latin", "Café, naïve façade", kLatinFont, TextHAlign::Left},
        {"Cyrillic", "Съешь ещё этих булок", kLatinFont, TextHAlign::Left},
        {"Japanese", "こんにちは、世界！", kCjkFont, TextHAlign::Left},
        {"Korean", "안녕하세요, 세계!", kCjkFont, TextHAlign::Left},
        {"Arabic", "مرحبا بالعالم", kArabicFont, TextHAlign::Right},
    };
    const float rowH = kLabelRow, top = labelsTop();
    const float height = rowH * 5 + 30;
    Node* panel = addPanel(columnX_, top - height, Layout::kColumnWidth, height, "Text in five scripts");
    for (int i = 0; i < 5; ++i) {
        const float y = height - 28 - rowH * float(i);
        Label* script = textLabel(lines[i].script, kLatinFont, 11, {120, 130, 170, 255}, {0, 1});
        script->setPosition(14, y);
        panel->addChild(script);
        Label* text = textLabel(lines[i].text, lines[i].font, 26, {255, 255, 255, 255}, {0, 1},
                                Size(Layout::kColumnWidth - 28, 0), lines[i].align);
        text->setPosition(14, y - 9);
        panel->addChild(text);
    }
}

// The 74 units below the margin leave room for the title and for the hint under it, which starts
// 36 units down.
float ShowcaseScene::labelsTop() const { return visible_.height - Layout::kMargin - 74; }

void ShowcaseScene::addProgressTimers() {
    const float x = columnX_, y = Layout::kMargin;
    const float w = Layout::kColumnWidth, h = labelsBottom() - 16 - y;
    Node* panel = addPanel(x, y, w, h, "Progress timers and a slider");

    // The bar fills from the left in four seconds, rests, and starts again.
    Sprite* barBack = Sprite::createWithSpriteFrameName("bar_back.png");
    bar_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("bar_fill.png"));
    if (barBack && bar_) {
        barBack->setPosition(w / 2, h - 70);
        panel->addChild(barBack);
        bar_->setType(ProgressType::Bar);
        // A midpoint of 0 holds the left end in place, and a change rate of 1 by 0 lets only the
        // width follow the percentage while the height stays full.
        bar_->setMidpoint({0, 0.5f});
        bar_->setBarChangeRate({1, 0});
        bar_->setPosition(w / 2, h - 70);
        panel->addChild(bar_, 1);
        bar_->runAction(RepeatForever::create(
            Sequence::create({ProgressFromTo::create(Layout::kBarSeconds, 0, 100), DelayTime::create(0.5f)})));
    }
    Label* barCaption = textLabel("Bar", kLatinFont, 15, {230, 232, 245, 255}, {0, 0});
    barCaption->setPosition(16, h - 50);
    panel->addChild(barCaption);
    barText_ = textLabel("0 %", kLatinFont, 15, {230, 232, 245, 255}, {1, 0});
    barText_->setPosition(w - 16, h - 50);
    panel->addChild(barText_);

    // The radial timer sweeps clockwise from twelve o'clock, again and again.
    const Vec2 centre(16 + 62, h - 166);
    Sprite* ringBack = Sprite::createWithSpriteFrameName("radial_back.png");
    radial_ = ProgressTimer::create(Sprite::createWithSpriteFrameName("radial_fill.png"));
    if (ringBack && radial_) {
        ringBack->setPosition(centre);
        panel->addChild(ringBack);
        radial_->setType(ProgressType::Radial);
        radial_->setPosition(centre);
        panel->addChild(radial_, 1);
        radial_->runAction(RepeatForever::create(ProgressFromTo::create(Layout::kRadialSeconds, 0, 100)));
    }
    radialText_ = textLabel("0 %", kLatinFont, 22, {255, 255, 255, 255}, {0.5f, 0.5f});
    radialText_->setPosition(centre);
    panel->addChild(radialText_, 2);
    Label* about = textLabel(
        "The bar grows from its left end; the ring sweeps clockwise from twelve o'clock. "
        "Both are one sprite each, cut by a percentage.",
        kLatinFont, 13, kCaption, {0, 0.5f}, Size(w - 170, 0));
    // The text starts at 156, to the right of the ring, and its width of w - 170 ends it 14 units
    // short of the panel's edge.
    about->setPosition(156, centre.y);
    panel->addChild(about);
}

void ShowcaseScene::addMenu() {
    const float panelW = 212, panelH = Layout::kMapViewBottom - 2 * Layout::kMargin;
    Node* panel = addPanel(Layout::kMargin, Layout::kMargin, panelW, panelH, "Menu");
    // Makes one button with its label, or returns null when the sheet lacks one of the three
    // pictures.
    auto button = [&](const std::string& text, NodeCallback callback) -> MenuItem* {
        Sprite* normal = Sprite::createWithSpriteFrameName("button.png");
        Sprite* selected = Sprite::createWithSpriteFrameName("button_selected.png");
        Sprite* disabled = Sprite::createWithSpriteFrameName("button_disabled.png");
        if (!normal || !selected || !disabled) return nullptr;
        MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, std::move(callback));
        Label* label = textLabel(text, kLatinFont, 20, {255, 255, 255, 255}, {0.5f, 0.5f});
        label->setPosition(110, 32);
        item->addChild(label, 1);
        item->setScale(0.86f);
        return item;
    };
    MenuItem* burst = button("Burst!", [this](Object*) {
        // Turns the middle of the view into a map point by taking off the offset and dividing by
        // the zoom. With a view 600 wide, an offset of -200 and a zoom of 0.5, x is (300 + 200) /
        // 0.5 = 1000.
        const Vec2 offset = mapView_->getContentOffset();
        const float zoom = mapView_->getZoomScale();
        const Size view = mapView_->getViewSize();
        burstAt(Vec2((view.width / 2 - offset.x) / zoom, (view.height / 2 - offset.y) / zoom));
    });
    // The two factors undo each other, 1.25 times 0.8 being 1, so zooming in and then out returns
    // to the same zoom unless a limit was hit.
    zoomInItem_ = button("Zoom in", [this](Object*) { zoomBy(1.25f); });
    zoomOutItem_ = button("Zoom out", [this](Object*) { zoomBy(0.8f); });
    Menu* menu = Menu::create({burst, zoomInItem_, zoomOutItem_});
    float y = panelH - 62;
    for (MenuItem* item : {burst, zoomInItem_, zoomOutItem_}) {
        if (item) item->setPosition(panelW / 2, y);
        // Moves down even for a missing button, so the others keep their places.
        y -= 62;
    }
    panel->addChild(menu);
}

void ShowcaseScene::addSlider() {
    if (!mapView_) return;
    // The slider shares the progress timers' panel and finds it through the bar, so
    // addProgressTimers has to run first.
    Node* panel = bar_ ? bar_->getParent() : nullptr;
    if (!panel) return;
    const float w = Layout::kColumnWidth;
    Label* caption = textLabel("Zoom of the picture", kLatinFont, 15, {230, 232, 245, 255}, {0, 0});
    caption->setPosition(16, 62);
    panel->addChild(caption);
    zoomText_ = textLabel("", kLatinFont, 15, {230, 232, 245, 255}, {1, 0});
    zoomText_->setPosition(w - 16, 62);
    panel->addChild(zoomText_);
    slider_ = ControlSlider::create(Sprite::createWithSpriteFrameName("slider_track.png"),
                                    Sprite::createWithSpriteFrameName("slider_progress.png"),
                                    Sprite::createWithSpriteFrameName("slider_thumb.png"));
    if (!slider_) return;
    // The range is set before the value, so that the value is judged against the map's own limits.
    // The callback comes last, so this first setValue doesn't reach setZoom.
    slider_->setMinimumValue(mapView_->getMinScale());
    slider_->setMaximumValue(mapView_->getMaxScale());
    slider_->setValue(mapView_->getZoomScale());
    slider_->setPosition(w / 2, 34);
    slider_->setValueChangedCallback([this](Object*) {
        if (!updatingSlider_) setZoom(slider_->getValue());
    });
    panel->addChild(slider_, 1);
}

void ShowcaseScene::addTable() {
    // 212 is the width of the menu's panel and 16 the gap after it; a change to panelW in addMenu
    // has to be made here too.
    const float x = Layout::kMargin + 212 + 16;
    const float w = columnX_ - Layout::kMargin - x, h = Layout::kMapViewBottom - 2 * Layout::kMargin;
    addPanel(x, Layout::kMargin, w, h, "Table view: the hidden shapes");
    // The 36 units taken off the height are 8 below the table and 28 above it for the caption.
    table_ = TableView::create(this, Size(Layout::kColumnWidth, h - 36));
    if (!table_) return;
    table_->setPosition(x + (w - Layout::kColumnWidth) / 2, Layout::kMargin + 8);
    table_->setDirection(ScrollView::Direction::Vertical);
    table_->setDelegate(this);
    addChild(table_);
    table_->reloadData();
}

// ---- behaviour ----

void ShowcaseScene::burstAt(const Vec2& mapPoint) {
    if (!burst_) return;
    burst_->setPosition(mapPoint);
    burst_->resetSystem();
}

// Takes up the list where the last call left off, so successive bursts visit different shapes.
// Shapes outside the middle of the view are passed over, and after one full round without a match
// the burst goes to the centre. The test for an empty list also keeps the modulo from dividing by
// zero.
void ShowcaseScene::autoBurst(float) {
    if (shapes_.empty() || !mapView_) return;
    // The next shape that can be seen, so the burst shows.
    const Vec2 offset = mapView_->getContentOffset();
    // The rectangle below is in map units. With a view 600 wide, an offset of -200 and a zoom of
    // 0.5, it runs from (90 + 200) / 0.5 = 580 for 420 / 0.5 = 840 units, to 1420.
    const float zoom = mapView_->getZoomScale();
    const Size view = mapView_->getViewSize();
    // The middle of the view: a burst there is seen whole.
    const Rect seen((view.width * 0.15f - offset.x) / zoom, (view.height * 0.15f - offset.y) / zoom,
                    view.width * 0.7f / zoom, view.height * 0.7f / zoom);
    for (size_t tries = 0; tries < shapes_.size(); ++tries) {
        const HiddenShape& shape = shapes_[nextBurst_++ % shapes_.size()];
        if (seen.containsPoint(shape.position)) {
            burstAt(shape.position);
            return;
        }
    }
    burstAt(Vec2(seen.midX(), seen.midY()));
}

void ShowcaseScene::zoomBy(float factor) { setZoom(mapView_->getZoomScale() * factor); }

// The buttons and the slider meet here. It leaves the controls alone, as showZoom sets them once
// the view reports the change.
void ShowcaseScene::setZoom(float zoom) {
    if (!mapView_) return;
    mapView_->setZoomScale(std::clamp(zoom, mapView_->getMinScale(), mapView_->getMaxScale()));
}

// Can run while the scene is still being built, since the view gets its first zoom before the
// controls exist; hence the test of each pointer.
void ShowcaseScene::showZoom() {
    if (!mapView_) return;
    const float zoom = mapView_->getZoomScale();
    // The small tolerance lets a zoom that rounding left just short of a limit count as being
    // there: at a maximum of 1.5, 1.4995 already disables the button.
    if (zoomInItem_) zoomInItem_->setEnabled(zoom < mapView_->getMaxScale() - 1e-3f);
    if (zoomOutItem_) zoomOutItem_->setEnabled(zoom > mapView_->getMinScale() + 1e-3f);
    if (slider_) {
        // While the flag is up, the slider's callback ignores the change. Without it, showing a
        // zoom could set the zoom again from the slider's value.
        updatingSlider_ = true;
        slider_->setValue(zoom);
        updatingSlider_ = false;
    }
    if (zoomText_) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f\u00d7", double(zoom));
        zoomText_->setString(text);
    }
}

void ShowcaseScene::scrollViewDidZoom(ScrollView* view) {
    // The scene is the table's delegate as well, so only reports from the map view count.
    if (view == mapView_) showZoom();
}

void ShowcaseScene::update(float) {
    auto show = [](ProgressTimer* timer, Label* text, int& shown) {
        if (!timer || !text) return;
        // Cuts off the fraction, so 41.9 reads as 41. The text is set only when the whole number
        // changes, not in each frame.
        const int percent = int(timer->getPercentage());
        if (percent == shown) return;
        shown = percent;
        text->setString(std::to_string(percent) + " %");
    };
    show(bar_, barText_, barShown_);
    show(radial_, radialText_, radialShown_);
}

// ---- table ----

Size ShowcaseScene::cellSizeForTable(TableView*) { return Size(Layout::kColumnWidth, 56); }

size_t ShowcaseScene::numberOfCellsInTableView(TableView*) { return shapes_.size(); }

TableViewCell* ShowcaseScene::tableCellAtIndex(TableView* table, size_t idx) {
    // The cast holds because this method makes nothing but ShapeCells for the table. A cell used
    // again still shows its old shape until show() fills it.
    auto* cell = static_cast<ShapeCell*>(table->dequeueCell());
    if (!cell) cell = ShapeCell::create();
    if (cell && idx < shapes_.size()) cell->show(shapes_[idx]);
    return cell;
}

void ShowcaseScene::tableCellTouched(TableView*, TableViewCell* cell) {
    if (!cell || cell->getIdx() >= shapes_.size() || !mapView_) return;
    const HiddenShape& shape = shapes_[cell->getIdx()];
    const float zoom = mapView_->getZoomScale();
    const Size view = mapView_->getViewSize();
    // The reverse of the Burst button's sum: for x = 1000, a zoom of 0.5 and a view 600 wide, the
    // offset is 300 - 500 = -200. Clamping keeps the picture's edges out of the view, so a shape
    // near the border may end up off centre.
    mapView_->setContentOffsetInDuration(mapView_->clampedOffset(Vec2(view.width / 2 - shape.position.x * zoom,
                                                                      view.height / 2 - shape.position.y * zoom)),
                                         0.5f);
    // The burst starts at once, while the view is still moving; it is a child of the map and
    // travels with it.
    burstAt(shape.position);
}

void ShowcaseScene::tableCellHighlight(TableView*, TableViewCell* cell) {
    if (cell) static_cast<ShapeCell*>(cell)->highlight(true);
}

void ShowcaseScene::tableCellUnhighlight(TableView*, TableViewCell* cell) {
    if (cell) static_cast<ShapeCell*>(cell)->highlight(false);
}

}  // namespace showcase
