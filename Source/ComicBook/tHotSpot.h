#pragma once

#include "MathAndNumbers/point2D.h"
#include "MathAndNumbers/rect2D.h"
#include "StringsAndText/tString.h"

#include <vector>

class tIFFParser;

// An area of a store page with a kind and a target: a panel, a text over the
// page, a commentary or a link. Pages hold their hot spots in three lists by
// kind and own them. A hot spot is read from its block inside a page block of
// a chapter index (3-character tags, 3-byte lengths); other tags are ignored:
//
//   NPB  the outline, in page image pixels: unsigned big-endian values of 3
//        bytes taken in (x, y) pairs; a last value without partner and bytes
//        past a multiple of 3 are ignored
//   HNM  the target (UTF-8): the link's URL, book, file, or the panel text
//   HRT  the hot spot's text (UTF-8)
//
// A hot spot without outline points has neither rectangle nor polygon.
class tHotSpot
{
public:
    enum eType : long
    {
        kPanel = 0,
        kPanelText = 1,
        kCommentary = 2,
        kBookLink = 3,
        kWebLink = 4,
        kAudioLink = 5,
        kVideoLink = 6,
        kImageLink = 7,
    };

    // The hot spot of a page-block entry by its tag: 'P', 'N' and the panel
    // number + '0'; "HCT"; and, with an HNM, "TOV", "HBK", "HWB", "HAU", "HVD"
    // and "HIM". Null for any other tag and for those without HNM. The caller
    // owns the result.
    static tHotSpot* mHotSpotFactory(const char* tag, tIFFParser& block);

    virtual ~tHotSpot();

    tHotSpot(const tHotSpot&) = delete;
    tHotSpot& operator=(const tHotSpot&) = delete;

    // One of eType.
    virtual long mGetType() const = 0;
    // What a click on it does; false (nothing) but for a web link that opens.
    virtual bool mInvoke() const;
    // The bounding rectangle of the outline; false without points.
    virtual bool mGetPanelRect(rect2D<long>& rect) const;
    // The outline points in file order; false (points unchanged) without points.
    virtual bool mGetPanelPolygonPoints(std::vector<point2D<unsigned long>>& points) const;
    // Copies the coordinate lists; true only for a polygon (more than 2 points).
    virtual bool mGetPanelBounds(std::vector<unsigned long>& xs,
                                 std::vector<unsigned long>& ys) const;

    const tString& mGetText() const { return fText; }

protected:
    explicit tHotSpot(tIFFParser& block);

    tString fText;
    std::vector<unsigned long> fXCoordinates;
    std::vector<unsigned long> fYCoordinates;
};
