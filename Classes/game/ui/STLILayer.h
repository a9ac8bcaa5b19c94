#pragma once
// The item list in the middle of the game bar: the objects still to find, a
// page at a time, five framed pictures per page (Picture and Silhouette
// modes) or six names in two rows of three (Word mode). The player turns
// pages by swiping or with the two arrows.
//
// Entry i of the list is always entry i of the level map's display names
// list. The map removes a found entry by fast removal (the last entry takes
// its place) and the scene then calls refresh(i), which does the same to the
// pictures and redraws the pages on show; when that empties the page being
// shown the list turns back one page by itself.

#include <string>
#include <vector>

#include "engine/ColorLayer.h"
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include "game/map/LevelResources.h"
#include "widgets/STPageControllerListener.h"
#include "widgets/STTableDelegate.h"

class GameScene;
class STPage;
class STPageController;

class STLILayer : public engine::ColorLayer, public STTableDelegate, public STPageControllerListener {
public:
    static constexpr int PREVIOUS_ARROW_TAG = 20;
    static constexpr int NEXT_ARROW_TAG = 19;
    static constexpr int PAGER_Z_ORDER = 10;
    static constexpr unsigned PICTURES_PER_PAGE = 5;
    static constexpr unsigned WORDS_PER_PAGE = 6;

    // Null when a part can't be made.
    static STLILayer* create(GameScene* scene);
    ~STLILayer() override;

    // ---- the pager's page source ----
    STPage* getANewPageAtIndex(unsigned index) override;
    engine::Size getPageSize() override;
    // Pages needed for the entries left (0 for none).
    unsigned getCapacity() override;

    // ---- the pager's listener ----
    void onPageClicked(engine::Node* node, unsigned index) override;
    void onTurnPage(unsigned index) override;

    // Both arrows: tag 20 turns back a page, tag 19 on; other tags nothing.
    void onPageClicked(engine::Object* sender);

    // Entry `index` was just removed from the display names list (-1: only
    // redraw).
    void refresh(int index);
    void turnToFirstPage();
    // A random entry index among those on the page being shown (the first
    // entry of the page when it is empty).
    unsigned getRandomIndexInPage();
    // Whether the page being shown holds no entry any more.
    bool autoTurnPage();

    // ---- read by tests ----
    unsigned itemsPerPage() const;
    size_t entryCount() const;
    STPageController* getPager() const { return pager_; }
    engine::MenuItem* getPreviousArrow() const { return previous_; }
    engine::MenuItem* getNextArrow() const { return next_; }
    // Null in the Word mode.
    const std::vector<engine::RefPtr<engine::SpriteFrame>>* getItemPictures() const {
        return hasPictures_ ? &pictures_ : nullptr;
    }

protected:
    explicit STLILayer(GameScene* scene);
    bool init() override;

private:
    bool isWordMode() const;
    void loadPictures();
    engine::MenuItem* makeArrow(const char* normal, const char* selected, int tag);

    GameScene* scene_ = nullptr;            // not owned
    STPageController* pager_ = nullptr;     // a child
    engine::MenuItem* previous_ = nullptr;  // in the arrows' menu
    engine::MenuItem* next_ = nullptr;
    std::vector<engine::RefPtr<engine::SpriteFrame>> pictures_;
    bool hasPictures_ = false;       // false in the Word mode
    LevelResources levelResources_;  // the level's item sheet, freed with the strip
};
