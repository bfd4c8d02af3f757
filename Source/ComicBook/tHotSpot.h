#pragma once

#include "MathAndNumbers/point2D.h"
#include "MathAndNumbers/rect2D.h"

#include <vector>

// An area of a store page with a kind and a target: a panel, a text over the
// page, a commentary or a link. Pages hold their hot spots in three lists by
// kind and own them. The kinds come with the store's chapter files; a hot spot
// without outline points has neither rectangle nor polygon.
class tHotSpot
{
public:
    virtual ~tHotSpot() = default;

    // 0 panel, 1 panel text, 2 commentary, 3 to 7 links.
    virtual long mGetType() const = 0;
    // The bounding rectangle of the outline; false without points.
    virtual bool mGetPanelRect(rect2D<long>& rect) const;
    // The outline points in file order; false (points unchanged) without points.
    virtual bool mGetPanelPolygonPoints(std::vector<point2D<unsigned long>>& points) const;

protected:
    tHotSpot() = default;
    tHotSpot(const tHotSpot&) = delete;
    tHotSpot& operator=(const tHotSpot&) = delete;
};
