/*
 * Keeps one page's encoded image bytes, its thumbnail, hot spots and reader marks, and decodes the
 * bytes only when asked. Every load goes through mReadAfresh, which clears the old bytes and
 * records type, format and side, then reads the stream without holding the lock. mGetImage copies
 * the shared pointer under fBytesLock and decodes outside it, counting itself in fDecodes so that
 * mGiveBackBytes refuses while any decode runs. Bytes that were given back are fetched again
 * through the owning chapter before a decode. Thumbnails are sized by mDecodeThumbnail and charged
 * to the chapter's byte count, and user data is written and read as tagged blocks.
 */
#include "Source/ComicBook/tComicBookPage.h"

#include "Database/tIFFParser.h"
#include "IOInterface/tIOBuffer.h"
#include "Image/ImageBuffers.h"
#include "Source/ComicBook/qBlockText.h"
#include "Source/ComicBook/qReadStatedBytes.h"
#include "Source/ComicBook/qUserDataBlocks.h"
#include "Source/ComicBook/tComicBook.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tHotSpot.h"
#include "Source/tFreeImageLibImage.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{

// The largest index the 16-bit PIDX field in mGetUserData can hold; a page past it writes no user
// data.
constexpr unsigned long kLargestIndex = 0xFFFF;

// Reads the open stream to its end in blocks (a member may state far more than
// it holds). False (nothing kept) when the stream is not open for reading,
// states nothing or more than kMaxImageBytes, or ends before its stated size.
bool ReadWholeStream(tIOInterface* stream, std::shared_ptr<unsigned char[]>& out, uint64_t& size)
{
    uint64_t got = 0;
    // On success got holds the number of bytes read, which becomes size; a null result means
    // nothing is kept.
    std::unique_ptr<unsigned char[]> bytes = qReadStatedBytes(stream, tComicBookPage::kMaxImageBytes, got);
    if (bytes == nullptr)
        return false;
    // Ownership moves into a shared pointer so that a decode can hold the block while another
    // thread drops the page's own reference.
    out.reset(bytes.release());
    size = got;
    return true;
}

// Each list owns its hot spots; emptying it after the deletes means a second call, such as the
// destructor after mDeleteHotSpots, frees nothing twice.
void DeleteAll(std::vector<tHotSpot*>& spots)
{
    for (tHotSpot* spot : spots)
        delete spot;
    spots.clear();
}

} // namespace

// Pages are named by their 1-based number: index 0 is named 1 until a PNM block or mSetName
// replaces it.
tComicBookPage::tComicBookPage(unsigned long index) : fIndex(index)
{
    fName.mSetInt64u(index + 1);
}

tComicBookPage::~tComicBookPage()
{
    mDoneReading();
    mDeleteHotSpots();
}

bool tComicBookPage::mReadAfresh(tIOInterface* stream, eImageType type, ePageFormatType format,
                                 unsigned long side, std::shared_ptr<unsigned char[]>& bytes,
                                 uint64_t& size)
{
    // Clearing first means a failed read leaves the page with no bytes and with fBytesGivenBack
    // false, not with the previous page's bytes.
    mDoneReading();
    {
        // A decode of the bytes before may still read the type.
        const std::lock_guard<std::mutex> lock(fBytesLock);
        fImageType = type;
        fFormat = format;
        fSide = side;
    }
    // The stream is read without the lock, so a long read does not hold up callers that only ask
    // for sizes or state.
    return ReadWholeStream(stream, bytes, size);
}

bool tComicBookPage::mLoadMainImage(tIOInterface* stream, eImageType type, ePageFormatType format,
                                    unsigned long side)
{
    std::shared_ptr<unsigned char[]> bytes;
    uint64_t size = 0;
    if (!mReadAfresh(stream, type, format, side, bytes, size))
        return false;
    // Bytes are stored only after a whole read; fKnownImageSize is set with them so that
    // mGetKnownImageSize still reports the size after a give-back.
    const std::lock_guard<std::mutex> lock(fBytesLock);
    fImageBytes = std::move(bytes);
    fImageSize = fKnownImageSize = size;
    return true;
}

bool tComicBookPage::mLoadThumbnail(tIOInterface* stream, eImageType type)
{
    // With a stream the decoded picture is used as it comes, without mDecodeThumbnail's scaling,
    // and it replaces any earlier thumbnail.
    if (stream != nullptr)
    {
        fThumbnail.mSet(tComicBook::mLoadImage(stream, type));
        return fThumbnail.mGetPtr() != nullptr;
    }
    std::shared_ptr<unsigned char[]> bytes;
    uint64_t size = 0;
    {
        // The bytes are copied under the lock so that a concurrent mGiveBackBytes cannot free them
        // in the middle of the decode.
        const std::lock_guard<std::mutex> lock(fBytesLock);
        bytes = fImageBytes;
        size = fImageSize;
    }
    // When the bytes were given back the pointer is null, and mMakeThumbnailFrom then clears the
    // thumbnail and returns false.
    return mMakeThumbnailFrom(bytes.get(), size);
}

namespace
{

// Row width in bytes times height, for example 768 bytes per row by 256 rows gives 196608; null
// gives 0.
int64_t ThumbnailBytes(const tImage* thumbnail)
{
    return thumbnail != nullptr
               ? int64_t(thumbnail->mGetRowWidthInBytes()) * int64_t(thumbnail->mGetHeight())
               : 0;
}

} // namespace

bool tComicBookPage::mMakeThumbnailFrom(const unsigned char* bytes, uint64_t size)
{
    // Measured before the old thumbnail is dropped, so that the budget test leaves it out of the
    // chapter's total. For example, with a total of 10 MB of which this thumbnail is 1 MB, 9 MB is
    // compared with the budget.
    const int64_t before = ThumbnailBytes(fThumbnail.mGetPtr());
    fThumbnail.mSet(nullptr);
    tImage* made = nullptr;
    // Within the chapter's budget: a book of thousands of pages keeps the
    // thumbnails of those read first.
    if (bytes != nullptr && size > 0 &&
        (fOwner == nullptr ||
         fOwner->mGetThumbnailBytes() - uint64_t(before) < tComicBookChapter::fThumbnailByteBudget))
    {
        tIOBuffer buffer(const_cast<unsigned char*>(bytes), static_cast<unsigned long>(size));
        if (buffer.mOpenForRead())
            made = mDecodeThumbnail(&buffer, true);
    }
    fThumbnail.mSet(made);
    if (fOwner != nullptr)
        fOwner->mAddThumbnailBytes(ThumbnailBytes(made) - before);
    return made != nullptr;
}

// Starts at kThumbnailHeight, 256 rows.
std::atomic<unsigned long> tComicBookPage::fThumbnailHeight = kThumbnailHeight;

tImage* tComicBookPage::mDecodeThumbnail(tIOInterface* stream, bool enlarge)
{
    if (stream == nullptr || !stream->mIsOpenForRead())
        return nullptr;
    // The limit object lives to the end of the function, so it covers both the load and the
    // stretch.
    const tImagePixelLimitScope limit(tComicBook::kMaxPicturePixels);
    // Read once, so a change made meanwhile on another thread cannot give one thumbnail two
    // heights. A stored 0 becomes 1 and 300 becomes 256.
    const unsigned long rows = std::clamp<unsigned long>(fThumbnailHeight, 1, kThumbnailHeight);
    auto image = std::make_unique<tFreeImageLibImage>();
    uint32_t width = 0, height = 0;
    // width and height are used only for the aspect ratio below; the size of the decoded image
    // itself is checked separately.
    if (!image->mLoadScaledImageFromOpenFile(stream, rows, width, height) ||
        image->mGetHeight() == 0 || height == 0)
        return nullptr;
    // Without enlarging, a picture already short enough keeps the size it was decoded at.
    if (height <= rows && !enlarge)
        return image->mConvertImageToTopDown() ? image.release() : nullptr;
    // Worked in 64 bits so rows times width cannot overflow. A 1600 by 2400 page at 256 rows gives
    // 256 × 1600 / 2400 = 170 (from 170.67); a 10000 by 100 strip gives 25600, clamped to 1024.
    const unsigned long thumbnailWidth = static_cast<unsigned long>(
        std::clamp<uint64_t>(uint64_t(rows) * width / height, 1, kMaxThumbnailWidth));
    // A stretch runs only when the decoded size differs from the target.
    if (image->mGetWidth() != thumbnailWidth || image->mGetHeight() != rows)
    {
        // Colour pictures are averaged over the area each pixel covers (the
        // box filter, without the weights FreeImage works out for every
        // pixel); the other kinds go through the image library's filter.
        const bool colour = image->mGetBitDepth() == 24 && image->mGetAlphaMask() == nullptr;
        // The qualified call runs tImage's own stretch rather than the version tFreeImageLibImage
        // supplies.
        const bool stretched =
            colour ? image->tImage::mStretchImage(long(thumbnailWidth), long(rows), 0)
                   : image->mStretchImage(long(thumbnailWidth), long(rows), 0);
        if (!stretched)
            return nullptr;
    }
    // The image is handed to the caller only on success; on every earlier return the unique
    // pointer deletes it.
    return image->mConvertImageToTopDown() ? image.release() : nullptr;
}

bool tComicBookPage::mLoadGivingBack(tIOInterface* stream, eImageType type, ePageFormatType format,
                                     unsigned long side)
{
    std::shared_ptr<unsigned char[]> bytes;
    uint64_t size = 0;
    if (!mReadAfresh(stream, type, format, side, bytes, size))
        return false;
    // The thumbnail is made from the fresh bytes while they still exist; the local pointer then
    // frees them on return.
    if (fThumbnail.mGetPtr() == nullptr)
        mMakeThumbnailFrom(bytes.get(), size);
    const std::lock_guard<std::mutex> lock(fBytesLock);
    // fImageBytes stays null and fImageSize 0 after mReadAfresh, but the size is kept and the flag
    // set, so the next decode reads the bytes back.
    fKnownImageSize = size;
    fBytesGivenBack = true;
    return true;
}

tAutoPtr<tImage> tComicBookPage::mGetImage() const
{
    uint32_t width = 0, height = 0;
    // A minimum height of 0 chooses the full decode by the stored image type.
    return mGetImage(0, width, height);
}

tAutoPtr<tImage> tComicBookPage::mGetImage(uint32_t minimumHeight, uint32_t& width,
                                           uint32_t& height) const
{
    width = height = 0;
    tAutoPtr<tImage> result;
    // Counted from the start, so that bytes read back are not given back
    // again before this decode holds them.
    std::unique_lock<std::mutex> lock(fBytesLock);
    ++fDecodes;
    // Read back only when there are no bytes, they were given back, and a chapter exists to read
    // them.
    if (fImageBytes == nullptr && fBytesGivenBack && fOwner != nullptr)
    {
        // The lock is not held across the chapter's stream read; fDecodes stays raised meanwhile,
        // so mGiveBackBytes keeps refusing.
        lock.unlock();
        fOwner->mReadImageBytesBack(fIndex);
        lock.lock();
    }
    // These copies are taken under the lock; holding the shared pointer keeps the block alive even
    // if mDoneReading runs during the decode.
    const std::shared_ptr<unsigned char[]> bytes = fImageBytes;
    const uint64_t size = fImageSize;
    const eImageType type = fImageType;
    lock.unlock();
    if (bytes != nullptr && size > 0)
    {
        // A stream opened for reading never writes into its block.
        tIOBuffer buffer(bytes.get(), static_cast<unsigned long>(size));
        buffer.mOpenForRead();
        tImage* image = minimumHeight > 0
                            ? tComicBook::mLoadImage(&buffer, minimumHeight, width, height)
                            : tComicBook::mLoadImage(&buffer, type);
        // A picture that cannot be turned top-down is discarded, so callers always get rows
        // top-down or nothing.
        if (image != nullptr && !image->mConvertImageToTopDown())
        {
            delete image;
            image = nullptr;
        }
        // For a full decode the size comes from the image itself; the minimum-height load has
        // already filled width and height.
        if (image != nullptr && minimumHeight == 0)
        {
            width = uint32_t(image->mGetWidth());
            height = uint32_t(image->mGetHeight());
        }
        if (image == nullptr)
            width = height = 0;
        result.mSet(image);
    }
    // The lock is taken again only to lower the count; the unique lock releases it as the function
    // returns.
    lock.lock();
    --fDecodes;
    return result;
}

unsigned long tComicBookPage::mGetNumPanels() const
{
    // Acquire pairs with the release stores in mProcessPageInfo and mDeleteHotSpots.
    return fPanelCount.load(std::memory_order_acquire) + 1;
}

bool tComicBookPage::mGetPanelRect(unsigned long panel, rect2D<long>& rect) const
{
    // Panel n maps to fPanels[n - 1]: with 3 panels, 1 to 3 are valid and 4 returns false. Panel 0
    // decodes the whole page only to learn its size.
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
    // As for the rectangle, each call for panel 0 decodes the whole page.
    const tAutoPtr<tImage> image = mGetImage();
    if (!image)
        return false;
    const unsigned long width = image->mGetWidth(), height = image->mGetHeight();
    points.assign({{0, 0}, {width, 0}, {width, height}, {0, height}});
    return true;
}

tHotSpot* tComicBookPage::mGetHotSpot(long x, long y) const
{
    // Only commentaries and links are searched, in block order, so where rectangles overlap the
    // earlier block wins.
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
    // Owned from here, so the block is deleted on every return.
    const std::unique_ptr<tIFFParser> block(pageBlock);
    if (block == nullptr)
        return;
    const unsigned long width = block->mGetTagWidth();
    // One byte wider than the tag width to hold the terminating zero.
    std::vector<char> tag(width + 1);
    unsigned long length = 0, offset = 0;
    // The loop runs while the parser returns 0; offset stays 0 for the first block, since
    // mStartParse does not set it.
    for (int result = block->mStartParse(tag.data(), &length); result == 0;
         result = block->mGetNextBlockInfo(tag.data(), &length, &offset))
    {
        if (std::strcmp(tag.data(), "PNM") == 0)
        {
            // Each PNM replaces the name, so the last one in the block wins.
            fName = qBlockText(*block, "PNM", offset, length);
            continue;
        }
        tIFFParser spotBlock(width, block->mGetLengthWidth(), 256);
        // Blocks that do not read as a nested block are skipped.
        if (block->mGetNestedBlock(tag.data(), offset, spotBlock, true, false) != 0)
            continue;
        tHotSpot* spot = tHotSpot::mHotSpotFactory(tag.data(), spotBlock);
        // Blocks the factory turns down with null are skipped.
        if (spot == nullptr)
            continue;
        // kPanel goes to fPanels, kPanelText to fPanelTexts and every other type to
        // fOtherHotSpots; the lists own the pointers.
        const long type = spot->mGetType();
        (type == tHotSpot::kPanel       ? fPanels
         : type == tHotSpot::kPanelText ? fPanelTexts
                                        : fOtherHotSpots)
            .push_back(spot);
    }
    // Published after the list is filled, so a reader on another thread never counts a panel that
    // is not yet in the list.
    fPanelCount.store(static_cast<unsigned long>(fPanels.size()), std::memory_order_release);
}

void tComicBookPage::mDeleteHotSpots()
{
    // Zeroed before the lists are freed, so another thread sees no panels before any is deleted.
    fPanelCount.store(0, std::memory_order_release);
    DeleteAll(fPanels);
    DeleteAll(fOtherHotSpots);
    DeleteAll(fPanelTexts);
}

void tComicBookPage::mDoneReading()
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    fImageBytes.reset();
    fImageSize = 0;
    // Clearing the flag stops a later decode from reading the bytes back once the chapter is left;
    // fKnownImageSize is kept.
    fBytesGivenBack = false;
}

bool tComicBookPage::mGiveBackBytes()
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    // Refused with nothing held or while fDecodes counts a decode, including one that is waiting
    // on a read-back.
    if (fImageBytes == nullptr || fDecodes > 0)
        return false;
    fImageBytes.reset();
    fImageSize = 0;
    fBytesGivenBack = true;
    return true;
}

bool tComicBookPage::mHasGivenBackBytes() const
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    return fBytesGivenBack;
}

bool tComicBookPage::mReadBytesBack(tIOInterface* stream)
{
    {
        const std::lock_guard<std::mutex> lock(fBytesLock);
        if (!fBytesGivenBack)
            return fImageBytes != nullptr;
    }
    std::shared_ptr<unsigned char[]> bytes;
    uint64_t size = 0;
    // Read without the lock; the flag is checked again below, since the state may change during
    // the read.
    const bool read = ReadWholeStream(stream, bytes, size);
    const std::lock_guard<std::mutex> lock(fBytesLock);
    // Left meanwhile (the chapter closed) or already read again: as it stands.
    if (!fBytesGivenBack || !read)
        return fImageBytes != nullptr;
    // A failed read leaves the flag set, so the next decode tries again.
    fImageBytes = std::move(bytes);
    fImageSize = fKnownImageSize = size;
    fBytesGivenBack = false;
    return true;
}

bool tComicBookPage::mBytesInUse() const
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    return fDecodes > 0;
}

uint64_t tComicBookPage::mGetKnownImageSize() const
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    return fKnownImageSize;
}

uint64_t tComicBookPage::mGetImageSize() const
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    return fImageSize;
}

const unsigned char* tComicBookPage::mGetImageBytes() const
{
    const std::lock_guard<std::mutex> lock(fBytesLock);
    return fImageBytes.get();
}

tIFFParser* tComicBookPage::mGetUserData() const
{
    // A page with neither mark, or an index such as 70000 past 16 bits, writes nothing.
    if ((!fRead && !fBookmarked) || fIndex > kLargestIndex)
        return nullptr;
    auto block = std::make_unique<tIFFParser>(kUserDataTagWidth, kUserDataLengthWidth, 512);
    const uint16_t index = uint16_t(fIndex);
    // Blocks go in the order PIDX, READ, BMRK, BMKN; READ is the single byte 1.
    block->mAdd16BitDataBlock("PIDX", 1, &index);
    if (fRead)
    {
        const unsigned char one = 1;
        block->mAddBlock("READ", 1, &one);
    }
    if (fBookmarked)
    {
        // The note and the name are stored as their UTF-8 bytes and may be empty.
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
    // Each READ overwrites fRead, so the last readable one wins, and an unreadable one leaves it
    // as it was. Only the first BMRK and the first BMKN count.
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
    // Applying only adds marks: nothing here clears fRead or fBookmarked.
    fBookmarked = true;
    fBookmarkNote = note;
    // Without a BMKN the bookmark name the page already had is kept.
    if (haveName)
        fBookmarkName = name;
}
