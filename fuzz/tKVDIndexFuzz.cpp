// Reads the input as a store book index (from a file) and as a chapter index
// (from an archive member), asks them what a store book asks, and gives every
// page the reader could load its block: the page-block and hot-spot path. The
// checks are the promises the books rely on: lists and outlines that hold
// what they say, hot spots filed by their kind, rectangles around their
// points.

#include "FuzzRequire.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/tImage.h"
#include "Source/ComicBook/tComicBookPage.h"
#include "Source/ComicBook/tCompressedFileComicChapter.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/ComicBook/tKVDBookIndex.h"
#include "Source/ComicBook/tKVDChapterIndex.h"
#include "Source/ComicBook/tests/support/tMemoryFileObject.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// More than a store chapter holds, and enough to pass the pages that share a
// block tag.
constexpr long kPagesAsked = 260;

void CheckHotSpot(const tHotSpot& spot)
{
    std::vector<point2D<unsigned long>> points;
    std::vector<unsigned long> xs, ys;
    rect2D<long> rect;
    const bool polygon = spot.mGetPanelPolygonPoints(points);
    qRequire(spot.mGetPanelRect(rect) == polygon);
    spot.mGetPanelBounds(xs, ys);
    qRequire(xs.size() == ys.size() && xs.size() == (polygon ? points.size() : 0));
    for (const point2D<unsigned long>& point : points)
        qRequire(long(point.x) >= rect.left && long(point.x) <= rect.right &&
                 long(point.y) >= rect.top && long(point.y) <= rect.bottom &&
                 point.x < (1ul << 24) && point.y < (1ul << 24));
}

void ReadBookIndex(const std::vector<unsigned char>& bytes)
{
    tMemoryFileObject file(bytes);
    tKVDBookIndex index(&file);
    qRequire(!file.mIsOpenNow());
    if (index.mGetStatus() != kChapterLoadSuccess)
        return;
    std::vector<tString> names;
    for (const char* tag : {"CHF", "CEP"})
        qRequire(index.mBuildMemberFileList(tString(tag), names) == !names.empty());
    tString text;
    for (const char* tag : {"LXI", "BKN", "BPU", "BGE", "BAR", "BAU", "BRT", "BPD", "BEP"})
        index.mGetStringFromTag(tag, text);
    index.mIsValidVersion();
    qRequire(index.mGetEnhancedContentTypes() == 0 || index.mGetEnhancedContentTypes() == 1);
    std::vector<tComicBookChapter*> chapters;
    for (unsigned long i = 0; i < 3; ++i)
        chapters.push_back(new tCompressedFileComicChapter(tString("fuzz.kvd"), i));
    index.mProcessChapterThumbnails(chapters);
    for (tComicBookChapter* chapter : chapters)
        delete chapter;
}

void ReadChapterIndex(const std::vector<unsigned char>& bytes)
{
    tIOBuffer stream(const_cast<unsigned char*>(bytes.data()), bytes.size());
    tKVDChapterIndex index(&stream);
    qRequire(index.mGetStatus() == kChapterLoadSuccess);
    std::vector<tString> names;
    qRequire(index.mBuildMemberFileList(tString("PGF"), names) == !names.empty());
    std::vector<ePageFormatType> formats;
    std::vector<unsigned long> sides;
    if (!index.mBuildFormatData(formats, sides))
        qRequire(sides.empty());
    std::unique_ptr<tImage> thumbnail(index.mGetThumbnailImage());
    for (long page = 0; page < kPagesAsked; ++page)
    {
        tIFFParser* block = index.mGetPageBlock(page);
        if (block == nullptr)
            continue;
        tComicBookPage target(static_cast<unsigned long>(page));
        target.mProcessPageInfo(block);
        for (const tHotSpot* spot : target.mGetPanels())
            qRequire(spot->mGetType() == tHotSpot::kPanel);
        for (const tHotSpot* spot : target.mGetPanelTexts())
            qRequire(spot->mGetType() == tHotSpot::kPanelText);
        for (const tHotSpot* spot : target.mGetOtherHotSpots())
            qRequire(spot->mGetType() >= tHotSpot::kCommentary &&
                     spot->mGetType() <= tHotSpot::kImageLink);
        for (const auto* list :
             {&target.mGetPanels(), &target.mGetPanelTexts(), &target.mGetOtherHotSpots()})
            for (const tHotSpot* spot : *list)
                CheckHotSpot(*spot);
        qRequire(target.mGetNumPanels() == target.mGetPanels().size() + 1);
        if (const tHotSpot* hit = target.mGetHotSpot(10, 10))
            qRequire(hit->mGetType() >= tHotSpot::kCommentary);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy, so that a read past the end hits the sanitizer's red zone.
    const std::vector<unsigned char> bytes(data, data + size);
    ReadBookIndex(bytes);
    ReadChapterIndex(bytes);
    return 0;
}
