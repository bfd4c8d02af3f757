#include "Source/ComicBook/tComicBookPage.h"

#include "Database/tIFFParser.h"
#include "IOInterface/tIOBuffer.h"
#include "Source/ComicBook/qBlockText.h"
#include "Source/ComicBook/qReadStatedBytes.h"
#include "Source/ComicBook/qUserDataBlocks.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/tFreeImageLibImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{

constexpr unsigned long kLargestIndex = 0xFFFF;

void DeleteAll(std::vector<tHotSpot*>& spots)
{
    for (tHotSpot* spot : spots)
        delete spot;
    spots.clear();
}

} // namespace

tComicBookPage::tComicBookPage(unsigned long index) : fIndex(index)
{
    fName.mSetInt64u(index + 1);
}

tComicBookPage::~tComicBookPage()
{
    mDoneReading();
    mDeleteHotSpots();
}

bool tComicBookPage::mLoadMainImage(tIOInterface* stream, eImageType type, ePageFormatType format,
                                    unsigned long side)
{
    fImageType = type;
    fFormat = format;
    fSide = side;
    mDoneReading();
    uint64_t got = 0;
    std::unique_ptr<unsigned char[]> bytes = qReadStatedBytes(stream, kMaxImageBytes, got);
    if (bytes == nullptr)
        return false;
    fImageBytes = bytes.release();
    fImageSize = got;
    return true;
}

bool tComicBookPage::mLoadThumbnail(tIOInterface* stream, eImageType type)
{
    if (stream != nullptr)
    {
        fThumbnail.mSet(tComicBook::mLoadImage(stream, type));
        return fThumbnail.mGetPtr() != nullptr;
    }
    fThumbnail.mSet(nullptr);
    if (fImageBytes == nullptr || fImageSize == 0)
        return false;
    tIOBuffer buffer(fImageBytes, static_cast<unsigned long>(fImageSize));
    auto image = std::make_unique<tFreeImageLibImage>();
    uint32_t width = 0, height = 0;
    if (!buffer.mOpenForRead() ||
        !image->mLoadScaledImageFromOpenFile(&buffer, kThumbnailHeight, width, height))
        return false;
    if (image->mGetHeight() == 0 || height == 0)
    {
        fThumbnail.mSet(image.release());
        return false;
    }
    const unsigned long thumbnailWidth = static_cast<unsigned long>(
        std::clamp<uint64_t>(uint64_t(kThumbnailHeight) * width / height, 1, kMaxThumbnailWidth));
    if ((image->mGetWidth() != thumbnailWidth || image->mGetHeight() != kThumbnailHeight) &&
        !image->mStretchImage(long(thumbnailWidth), long(kThumbnailHeight), 0))
        return false;
    if (!image->mConvertImageToTopDown())
        return false;
    fThumbnail.mSet(image.release());
    return true;
}

tAutoPtr<tImage> tComicBookPage::mGetImage() const
{
    tAutoPtr<tImage> result;
    if (fImageBytes == nullptr || fImageSize == 0)
        return result;
    // A stream opened for reading never writes into its block.
    tIOBuffer buffer(fImageBytes, static_cast<unsigned long>(fImageSize));
    buffer.mOpenForRead();
    tImage* image = tComicBook::mLoadImage(&buffer, fImageType);
    if (image != nullptr && !image->mConvertImageToTopDown())
    {
        delete image;
        image = nullptr;
    }
    result.mSet(image);
    return result;
}

unsigned long tComicBookPage::mGetNumPanels() const
{
    return static_cast<unsigned long>(fPanels.size()) + 1;
}

bool tComicBookPage::mGetPanelRect(unsigned long panel, rect2D<long>& rect) const
{
    if (panel > 0)
        return panel <= fPanels.size() && fPanels[panel - 1]->mGetPanelRect(rect);
    const tAutoPtr<tImage> image = mGetImage();
    if (!image)
        return false;
    rect = rect2D<long>(0, 0, long(image->mGetWidth()), long(image->mGetHeight()));
    return true;
}

bool tComicBookPage::mGetPanelPolygonPoints(unsigned long panel,
                                            std::vector<point2D<unsigned long>>& points) const
{
    if (panel > 0)
        return panel <= fPanels.size() && fPanels[panel - 1]->mGetPanelPolygonPoints(points);
    const tAutoPtr<tImage> image = mGetImage();
    if (!image)
        return false;
    const unsigned long width = image->mGetWidth(), height = image->mGetHeight();
    points.assign({{0, 0}, {width, 0}, {width, height}, {0, height}});
    return true;
}

tHotSpot* tComicBookPage::mGetHotSpot(long x, long y) const
{
    for (tHotSpot* spot : fOtherHotSpots)
    {
        rect2D<long> rect;
        if (spot->mGetPanelRect(rect) && x >= rect.left && x <= rect.right && y >= rect.top &&
            y <= rect.bottom)
            return spot;
    }
    return nullptr;
}

void tComicBookPage::mProcessPageInfo(tIFFParser* pageBlock)
{
    const std::unique_ptr<tIFFParser> block(pageBlock);
    if (block == nullptr)
        return;
    const unsigned long width = block->mGetTagWidth();
    std::vector<char> tag(width + 1);
    unsigned long length = 0, offset = 0;
    for (int result = block->mStartParse(tag.data(), &length); result == 0;
         result = block->mGetNextBlockInfo(tag.data(), &length, &offset))
    {
        if (std::strcmp(tag.data(), "PNM") == 0)
        {
            fName = qBlockText(*block, "PNM", offset, length);
            continue;
        }
        tIFFParser spotBlock(width, block->mGetLengthWidth(), 256);
        if (block->mGetNestedBlock(tag.data(), offset, spotBlock, true, false) != 0)
            continue;
        tHotSpot* spot = tHotSpot::mHotSpotFactory(tag.data(), spotBlock);
        if (spot == nullptr)
            continue;
        const long type = spot->mGetType();
        (type == tHotSpot::kPanel       ? fPanels
         : type == tHotSpot::kPanelText ? fPanelTexts
                                        : fOtherHotSpots)
            .push_back(spot);
    }
}

void tComicBookPage::mDeleteHotSpots()
{
    DeleteAll(fPanels);
    DeleteAll(fOtherHotSpots);
    DeleteAll(fPanelTexts);
}

void tComicBookPage::mDoneReading()
{
    delete[] fImageBytes;
    fImageBytes = nullptr;
    fImageSize = 0;
}

tIFFParser* tComicBookPage::mGetUserData() const
{
    if ((!fRead && !fBookmarked) || fIndex > kLargestIndex)
        return nullptr;
    auto block = std::make_unique<tIFFParser>(kUserDataTagWidth, kUserDataLengthWidth, 512);
    const uint16_t index = uint16_t(fIndex);
    block->mAdd16BitDataBlock("PIDX", 1, &index);
    if (fRead)
    {
        const unsigned char one = 1;
        block->mAddBlock("READ", 1, &one);
    }
    if (fBookmarked)
    {
        block->mAddBlock("BMRK", fBookmarkNote.mGetUTF8Size(), fBookmarkNote.mUTF8Str());
        block->mAddBlock("BMKN", fBookmarkName.mGetUTF8Size(), fBookmarkName.mUTF8Str());
    }
    return block.release();
}

void tComicBookPage::mLoadUserData(const tIFFParser* block)
{
    if (block == nullptr)
        return;
    bool haveNote = false, haveName = false;
    tString note, name;
    qForEachBlock(*block,
                  [&](const char* tag, unsigned long offset, unsigned long length)
                  {
                      unsigned char read = 0;
                      if (qIsTag(tag, "READ") && qReadByteBlock(*block, tag, offset, length, read))
                          fRead = read != 0;
                      else if (qIsTag(tag, "BMRK") && !haveNote)
                      {
                          haveNote = true;
                          note = qBlockText(*block, tag, offset, length);
                      }
                      else if (qIsTag(tag, "BMKN") && !haveName)
                      {
                          haveName = true;
                          name = qBlockText(*block, tag, offset, length);
                      }
                  });
    // A name without its note is no bookmark.
    if (!haveNote)
        return;
    fBookmarked = true;
    fBookmarkNote = note;
    if (haveName)
        fBookmarkName = name;
}
