#pragma once
// Receives taps on the items of a pager's pages: the node that the page
// resolved the tap to (STPage::onClickedPage) and the index of the ItemCell
// it carries as its user object.

namespace engine {
class Node;
}

class STTableClickedLisenter {
public:
    virtual ~STTableClickedLisenter() = default;
    virtual void onPageClicked(engine::Node* node, unsigned index) = 0;
};
