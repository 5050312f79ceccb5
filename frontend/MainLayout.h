#pragma once
// The places of the main window's controls and the ranges of its scroll bars, in pixels of the
// client area, apart from any window.
#include <QRect>

struct MainGeometry {
    QRect DirList{8, 24, 177, 574};
    QRect Picture2{192, 24, 509, 509};
    QRect VScroll1{704, 24, 17, 508};
    QRect HScroll1{192, 536, 510, 17};
    QRect Legend{192, 560, 441, 41};
};

// Lays the controls out for a client area of width x height. The steps run in a fixed order and the
// first one that would give a negative size ends the layout, leaving the later places as they were;
// false then.
bool LayOutMain(MainGeometry &geometry, int width, int height);

struct ScrollRange {
    int maximum = 0;
    bool enabled = false;
};

// A scroll bar's range for a picture extent inside a viewport extent: enabled exactly when the
// picture is larger, its maximum the difference as a 16-bit number. A bar's minimum is 0 and cannot
// lie above its maximum here, so a smaller picture gives 0 where the original kept a negative value.
ScrollRange ScrollRangeFor(int pictureExtent, int viewportExtent);
