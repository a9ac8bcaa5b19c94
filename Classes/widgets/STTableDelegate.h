#pragma once
// The page source of a pager (STTableScrollView, STPageController): the
// pages, their common size and their number. The screens that show pages
// (the item list, the level selection) implement it.

#include "engine/Types.h"

class STPage;

class STTableDelegate {
public:
    virtual ~STTableDelegate() = default;
    // A new page for the page index (autoreleased, as factories return it);
    // the pager keeps it. Null leaves the index empty.
    virtual STPage* getANewPageAtIndex(unsigned index) = 0;
    // The size of every page.
    virtual engine::Size getPageSize() = 0;
    virtual unsigned getCapacity() = 0;
};
