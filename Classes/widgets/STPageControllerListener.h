#pragma once
// A pager's listener: taps on page items, and every change of the focus
// page (told when the slide to the new page starts).

#include "widgets/STTableClickedLisenter.h"

class STPageControllerListener : public STTableClickedLisenter {
public:
    virtual void onTurnPage(unsigned index) = 0;
};
