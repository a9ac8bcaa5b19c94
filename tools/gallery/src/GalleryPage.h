#pragma once
// A page of the gallery's pager: two level frames with their numbers, each
// frame tappable (it carries an ItemCell with its level index).

#include <array>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "widgets/STPage.h"

class GalleryPage : public STPage {
public:
    static constexpr unsigned PER_PAGE = 2;

    // Null when the frame picture is missing.
    static GalleryPage* create(const engine::Size& size, float scale, unsigned pageIndex);

    void refreshPage(unsigned index) override;
    engine::Node* onClickedPage(engine::Touch* touch) override;

private:
    GalleryPage() = default;
    bool initPage(const engine::Size& size, float scale, unsigned pageIndex);

    std::array<engine::Sprite*, PER_PAGE> frames_{};
    std::array<engine::Label*, PER_PAGE> numbers_{};
};
