#pragma once

#include "Image/tImage.h"
#include "MathAndNumbers/point2D.h"
#include "MathAndNumbers/rect2D.h"
#include "MemoryAndData/tAutoPtr.h"
#include "Source/ComicBook/eImageType.h"
#include "Source/ComicBook/ePageFormatType.h"
#include "StringsAndText/tString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class tComicBookChapter;
class tHotSpot;
class tIFFParser;
class tIOInterface;

// One page of a chapter: its image bytes exactly as the archive holds them
// (decoded on demand), a thumbnail, its layout format, its hot spots and the
// reader's marks. Made empty ahead of loading, or by the user-data reader for
// the marks of a chapter not open yet; the bytes go when the chapter is left,
// the thumbnail and the marks stay.
//
// The bytes are the one part of a page that several threads touch: the
// loader gives them back to keep within the chapter's budget while the page
// cache decodes them, so they sit behind a lock of their own. A page that gave
// its bytes back reads them again through its chapter when next decoded.
class tComicBookPage
{
public:
    // Far above any comic page: a member stating more is not read.
    static constexpr uint64_t kMaxImageBytes = 128ull << 20;
    static constexpr unsigned long kThumbnailHeight = 256;
    // The height thumbnails are made at, 1 to kThumbnailHeight: the reader
    // sets the height its shelf draws icons at.
    static std::atomic<unsigned long> fThumbnailHeight;
    // A page far wider than high would otherwise ask a stretch of millions
    // of pixels for an icon.
    static constexpr unsigned long kMaxThumbnailWidth = 1024;

    explicit tComicBookPage(unsigned long index);
    virtual ~tComicBookPage();

    tComicBookPage(const tComicBookPage&) = delete;
    tComicBookPage& operator=(const tComicBookPage&) = delete;

    // Keeps type, format and side, frees earlier bytes, then reads the open
    // stream to its end in blocks: a member may state far more than it holds.
    // False (no bytes) when the stream is not open for reading, states nothing
    // or more than kMaxImageBytes, or ends before its stated size.
    bool mLoadMainImage(tIOInterface* stream, eImageType type, ePageFormatType format,
                        unsigned long side);
    // With a stream: its picture decoded, as it is, becomes the thumbnail.
    // Without: the page's own bytes, decoded at reduced scale where the format
    // allows, stretched to width h × width / height (truncated, 1 to 1024)
    // by h, h being fThumbnailHeight. False and no thumbnail when nothing
    // decodes.
    bool mLoadThumbnail(tIOInterface* stream, eImageType type);
    // As mLoadMainImage, then mLoadThumbnail unless the page has a thumbnail,
    // but the bytes are not kept: the page is left as one that gave its bytes
    // back. True when the stream was read whole.
    bool mLoadGivingBack(tIOInterface* stream, eImageType type, ePageFormatType format,
                         unsigned long side);
    // The page decoded anew from its bytes, rows top-down; empty without bytes
    // or when they do not decode. Bytes given back are read again first.
    tAutoPtr<tImage> mGetImage() const;
    // The same, wanted at least minimumHeight rows high: a JPEG page comes
    // reduced by the decoder (the smallest eighth of its size still that
    // high), any other whole. The page's own size goes to width and height
    // (0 by 0 when nothing decodes).
    tAutoPtr<tImage> mGetImage(uint32_t minimumHeight, uint32_t& width, uint32_t& height) const;
    // A picture decoded for a thumbnail, owned by the caller: reduced in the
    // decoder where the format allows, within the book's pixel limit, then
    // stretched to fThumbnailHeight high by fThumbnailHeight × its width /
    // height (truncated, 1 to kMaxThumbnailWidth); a picture no higher than
    // that keeps its size unless enlarge is set. Rows top-down; null when
    // nothing decodes.
    static tImage* mDecodeThumbnail(tIOInterface* stream, bool enlarge);

    // The panels + 1: panel 0 is the whole page.
    unsigned long mGetNumPanels() const;
    // Panel 0: (0, 0, width, height) of the decoded page, false when it does
    // not decode. Panel n: panel n - 1 of the panel list.
    bool mGetPanelRect(unsigned long panel, rect2D<long>& rect) const;
    // Panel 0: the four corners of the decoded page, clockwise from (0, 0).
    bool mGetPanelPolygonPoints(unsigned long panel,
                                std::vector<point2D<unsigned long>>& points) const;

    // The first commentary or link (never a panel or panel text) whose
    // rectangle holds the point, edges included; null when none does.
    tHotSpot* mGetHotSpot(long x, long y) const;
    // Takes the page's block of a chapter index over and deletes it: PNM names
    // the page; every other block is offered to the hot-spot factory and what
    // it makes joins the list of its kind, in block order. Null does nothing.
    void mProcessPageInfo(tIFFParser* pageBlock);
    // Deletes the hot spots of all three lists.
    void mDeleteHotSpots();
    const std::vector<tHotSpot*>& mGetPanels() const { return fPanels; }
    const std::vector<tHotSpot*>& mGetPanelTexts() const { return fPanelTexts; }
    // Commentaries and links.
    const std::vector<tHotSpot*>& mGetOtherHotSpots() const { return fOtherHotSpots; }

    // Frees the image bytes.
    void mDoneReading();

    // The chapter that reads the page's bytes again once they were given back.
    void mSetOwner(tComicBookChapter* chapter) { fOwner = chapter; }
    tComicBookChapter* mGetOwner() const { return fOwner; }
    // Frees the bytes so that they can be read again later; false (bytes kept)
    // when none are held or a decode reads them.
    bool mGiveBackBytes();
    bool mHasGivenBackBytes() const;
    // The open stream read to its end as the bytes given back; type, format,
    // thumbnail, name and hot spots stay as they are. True when the page holds
    // bytes (also when it already did).
    bool mReadBytesBack(tIOInterface* stream);
    // A decode is reading the bytes, or waits to.
    bool mBytesInUse() const;
    // The size of the bytes last held, kept once they are given back.
    uint64_t mGetKnownImageSize() const;

    // The page's user-data block (its index, then READ, BMRK and BMKN), a new
    // parser the caller deletes; null when the page is neither read nor
    // bookmarked, or its index does not fit the block's 16 bits.
    tIFFParser* mGetUserData() const;
    // Applies a page block (not taken over); null does nothing.
    void mLoadUserData(const tIFFParser* block);

    unsigned long mGetIndex() const { return fIndex; }
    const tString& mGetName() const { return fName; }
    void mSetName(const tString& name) { fName = name; }
    // Owned by the page (shared with whoever copied the pointer).
    tImage* mGetThumbnail() const { return fThumbnail.mGetPtr(); }
    uint64_t mGetImageSize() const;
    // Valid while no other thread gives the bytes back.
    const unsigned char* mGetImageBytes() const;
    eImageType mGetImageType() const { return fImageType; }
    ePageFormatType mGetFormat() const { return fFormat.load(std::memory_order_relaxed); }
    // 0 left, 1 right: the side of a two-page spread the page belongs on.
    unsigned long mGetSide() const { return fSide.load(std::memory_order_relaxed); }

    bool mIsRead() const { return fRead; }
    void mSetRead(bool read) { fRead = read; }
    bool mIsBookmarked() const { return fBookmarked; }
    void mSetBookmarked(bool on) { fBookmarked = on; }
    const tString& mGetBookmarkName() const { return fBookmarkName; }
    void mSetBookmarkName(const tString& name) { fBookmarkName = name; }
    const tString& mGetBookmarkNote() const { return fBookmarkNote; }
    void mSetBookmarkNote(const tString& note) { fBookmarkNote = note; }

private:
    // Drops what the page holds, takes the type, format and side, and reads
    // the stream's whole content into bytes.
    bool mReadAfresh(tIOInterface* stream, eImageType type, ePageFormatType format,
                     unsigned long side, std::shared_ptr<unsigned char[]>& bytes, uint64_t& size);
    bool mMakeThumbnailFrom(const unsigned char* bytes, uint64_t size);

    tAutoPtr<tImage> fThumbnail;
    std::vector<tHotSpot*> fPanels;
    // Their number, read while the loader reads the page (whether the
    // chapter has panels is asked every frame).
    std::atomic<unsigned long> fPanelCount{0};
    std::vector<tHotSpot*> fOtherHotSpots;
    std::vector<tHotSpot*> fPanelTexts;
    tString fName;
    unsigned long fIndex;
    // Guards the bytes, their sizes and state; decodes share the block, so
    // freeing it never pulls it from under one.
    mutable std::mutex fBytesLock;
    std::shared_ptr<unsigned char[]> fImageBytes;
    uint64_t fImageSize = 0;
    uint64_t fKnownImageSize = 0;
    bool fBytesGivenBack = false;
    mutable int fDecodes = 0;
    tComicBookChapter* fOwner = nullptr;
    eImageType fImageType = kImageNotAnImage;
    bool fBookmarked = false;
    tString fBookmarkNote;
    tString fBookmarkName;
    // Read while the loader reads the page (pairing looks at its neighbours).
    std::atomic<ePageFormatType> fFormat{kPageFormatNormal};
    std::atomic<unsigned long> fSide{0};
    bool fRead = false;
};
