/*
 * Places the main window's rectangles for a client area of a given size and works out how far a
 * scroll bar can travel.
 */
#include "MainLayout.h"

#include <algorithm>
#include <cstdint>

bool LayOutMain(MainGeometry &g, int width, int height)
{
    if (height - 32 < 0)
        return false;
    g.DirList.setHeight(height - 32);
    if (width - 217 < 0)
        return false;
    g.Picture2.setWidth(width - 217);
    g.VScroll1.moveLeft(width - 22);
    if (height - 97 < 0)
        return false;
    g.Picture2.setHeight(height - 97);
    g.HScroll1.moveTop(height - 70);
    g.HScroll1.setWidth(g.Picture2.width());
    g.VScroll1.setHeight(g.Picture2.height());
    g.Legend.moveTop(height - 46);
    return true;
}

ScrollRange ScrollRangeFor(int pictureExtent, int viewportExtent)
{
    // A 1000 pixel picture in a 509 pixel viewport gives 491, enabled; a 300 pixel one gives -209,
    // raised to 0 and disabled.
    const int difference = std::clamp(pictureExtent - viewportExtent, int{INT16_MIN}, int{INT16_MAX});
    return {std::max(difference, 0), pictureExtent > viewportExtent};
}
