#include "Source/ComicBook/tHotSpot.h"

bool tHotSpot::mGetPanelRect(rect2D<long>&) const
{
    return false;
}

bool tHotSpot::mGetPanelPolygonPoints(std::vector<point2D<unsigned long>>&) const
{
    return false;
}
