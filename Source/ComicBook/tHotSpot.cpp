/*
 * Reads hot spots from page-block entries: the factory picks the subclass by the entry's tag, and
 * the base constructor reads the NPB outline and the HRT text from the same block. The outline is
 * kept as parallel x and y lists of equal length, from which the rectangle, polygon and bounds
 * queries are worked out. The kinds that have a target get the HNM text read once in the factory.
 */
#include "Source/ComicBook/tHotSpot.h"

#include "Database/tIFFParser.h"
#include "Source/ComicBook/qBlockText.h"
#include "Source/ComicBook/tComicPanel.h"
#include "Source/ComicBook/tHSAudioLink.h"
#include "Source/ComicBook/tHSBookLink.h"
#include "Source/ComicBook/tHSCommentaryText.h"
#include "Source/ComicBook/tHSImageLink.h"
#include "Source/ComicBook/tHSVideoLink.h"
#include "Source/ComicBook/tHSWebLink.h"
#include "Source/ComicBook/tPanelText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

// An NPB of length 20 holds 6 values; its last 2 bytes are dropped.
constexpr unsigned long kBytesPerCoordinate = 3;

// Only the first three characters are compared, so a longer tag with a matching start also
// matches.
bool IsTag(const char* tag, const char* name)
{
    return std::strncmp(tag, name, 3) == 0;
}

} // namespace

tHotSpot* tHotSpot::mHotSpotFactory(const char* tag, tIFFParser& block)
{
    if (tag == nullptr || tag[0] == 0)
        return nullptr;
    // The panel number is the third character minus '0': "PN3" gives 3, and any third character is
    // taken, so "PNA" gives 17.
    if (tag[0] == 'P' && tag[1] == 'N' && tag[2] != 0)
        return new tComicPanel(long(static_cast<unsigned char>(tag[2])) - '0', block);
    // A commentary needs no HNM, so it is made before the target lookup.
    if (IsTag(tag, "HCT"))
        return new tHSCommentaryText(block);
    unsigned long length = 0, offset = 0;
    // Every remaining kind needs an HNM; without it even a known tag gives null.
    if (block.mFindBlock("HNM", &length, &offset, 0) != 0)
        return nullptr;
    const tString target = qBlockText(block, "HNM", offset, length);
    if (IsTag(tag, "TOV"))
        return new tPanelText(target, block);
    if (IsTag(tag, "HBK"))
        return new tHSBookLink(target, block);
    if (IsTag(tag, "HWB"))
        return new tHSWebLink(target, block);
    if (IsTag(tag, "HAU"))
        return new tHSAudioLink(target, block);
    if (IsTag(tag, "HVD"))
        return new tHSVideoLink(target, block);
    if (IsTag(tag, "HIM"))
        return new tHSImageLink(target, block);
    return nullptr;
}

tHotSpot::tHotSpot(tIFFParser& block)
{
    unsigned long length = 0, offset = 0;
    if (block.mFindBlock("NPB", &length, &offset, 0) == 0)
    {
        // Fewer than two values give no point, so the outline stays empty.
        const unsigned long count = length / kBytesPerCoordinate;
        std::vector<uint32_t> values(count);
        unsigned long got = 0;
        // The parser may deliver fewer values than asked for; only those it reports are used.
        if (count >= 2 && block.mGetDataBlockIntoIntArray("NPB", offset, count, kBytesPerCoordinate,
                                                          &got, values.data()) == 0)
        {
            fXCoordinates.reserve(got / 2);
            fYCoordinates.reserve(got / 2);
            // Stopping at i + 1 < got drops a last value without partner: 5 values give 2 points.
            for (unsigned long i = 0; i + 1 < got; i += 2)
            {
                fXCoordinates.push_back(values[i]);
                fYCoordinates.push_back(values[i + 1]);
            }
        }
    }
    // The HRT is optional; without it the text stays empty.
    if (block.mFindBlock("HRT", &length, &offset, 0) == 0)
        fText = qBlockText(block, "HRT", offset, length);
}

tHotSpot::~tHotSpot() = default;

bool tHotSpot::mInvoke() const
{
    return false;
}

bool tHotSpot::mGetPanelRect(rect2D<long>& rect) const
{
    // Both lists are filled in pairs, so either being empty means the outline has no points.
    if (fXCoordinates.empty() || fYCoordinates.empty())
        return false;
    const auto [left, right] = std::minmax_element(fXCoordinates.begin(), fXCoordinates.end());
    const auto [top, bottom] = std::minmax_element(fYCoordinates.begin(), fYCoordinates.end());
    // Minimum x, minimum y, maximum x, maximum y: points (10, 40) and (30, 20) give left 10, top
    // 20, right 30, bottom 40.
    rect = rect2D<long>(long(*left), long(*top), long(*right), long(*bottom));
    return true;
}

bool tHotSpot::mGetPanelPolygonPoints(std::vector<point2D<unsigned long>>& points) const
{
    if (fXCoordinates.empty() || fYCoordinates.empty())
        return false;
    // Cleared only after the check, so the caller's points stay unchanged on false.
    points.clear();
    for (size_t i = 0; i < fXCoordinates.size(); ++i)
        points.emplace_back(fXCoordinates[i], fYCoordinates[i]);
    return true;
}

bool tHotSpot::mGetPanelBounds(std::vector<unsigned long>& xs, std::vector<unsigned long>& ys) const
{
    // The lists are copied even when false is returned; true needs at least 3 points.
    xs = fXCoordinates;
    ys = fYCoordinates;
    return xs.size() > 2 && ys.size() > 2;
}
