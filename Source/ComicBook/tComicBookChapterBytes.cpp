// The page bytes a chapter keeps: within a budget, given back far from the
// reader's page and read again through a reader of the chapter's own.

#include "Files/tIOUtils.h"
#include "IOInterface/tIOUnarchive.h"
#include "Source/ComicBook/tComicBookChapter.h"
#include "Source/ComicBook/tComicBookPage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

// 8 MiB of encoded page bytes per chapter.
std::atomic<uint64_t> tComicBookChapter::fImageByteBudget = 8ull << 20;
// 16 MiB of page thumbnail bytes per chapter.
std::atomic<uint64_t> tComicBookChapter::fThumbnailByteBudget = 16ull << 20;

namespace
{

unsigned long DistanceOf(unsigned long page, long focus)
{
    // Absolute difference, e.g. page 3 with focus 7 is 4 away; the focus is signed, so a focus of
    // -1 puts page 0 at distance 1.
    return static_cast<unsigned long>(std::labs(static_cast<long>(page) - focus));
}

} // namespace

uint64_t tComicBookChapter::mGetHeldImageBytes() const
{
    uint64_t held = 0;
    for (const tComicBookPage* page : fPages)
        held += page->mGetImageSize();
    return held;
}

void tComicBookChapter::mKeepImageBytesWithinBudget()
{
    const std::lock_guard<std::mutex> lock(fBudgetLock);
    mGiveBackFartherThan(ULONG_MAX, 0);
}

void tComicBookChapter::mGiveBackFartherThan(unsigned long distance, uint64_t room)
{
    const uint64_t budget = fImageByteBudget;
    const long focus = fBudgetFocus;
    // Bytes that reads under way will bring count as held, so two loads cannot both claim the same
    // room.
    uint64_t held = mGetHeldImageBytes() + fBytesComing;
    if (held + room <= budget)
        return;
    std::vector<unsigned long> far;
    for (unsigned long i = 0; i < fPages.size(); ++i)
    {
        const unsigned long away = DistanceOf(i, focus);
        // With focus 10, pages 8 to 12 are never chosen; a limited distance of 5 also spares pages
        // 5 and 15.
        if (away > kBytesKeptAroundFocus && (distance == ULONG_MAX || away > distance) &&
            fPages[i]->mGetImageSize() > 0)
            far.push_back(i);
    }
    // Farthest first; of two as far, the later page first.
    std::sort(far.begin(), far.end(),
              [&](unsigned long a, unsigned long b)
              {
                  const unsigned long da = DistanceOf(a, focus), db = DistanceOf(b, focus);
                  return da != db ? da > db : a > b;
              });
    for (unsigned long i : far)
    {
        if (held + room <= budget)
            break;
        const uint64_t size = fPages[i]->mGetImageSize();
        // held drops only when the page actually gave its bytes up, so a page that keeps them
        // still counts against the budget.
        if (fPages[i]->mGiveBackBytes())
            held -= size;
    }
}

long tComicBookChapter::mLoadPageWithinBudget(unsigned long page, uint64_t expected)
{
    uint64_t coming = 0;
    {
        const std::lock_guard<std::mutex> lock(fBudgetLock);
        const long focus = fBudgetFocus;
        const unsigned long distance = DistanceOf(page, focus);
        uint64_t nearer = fBytesComing;
        for (unsigned long i = 0; i < fPages.size(); ++i)
            if (i != page && DistanceOf(i, focus) <= distance)
                nearer += fPages[i]->mGetImageSize();
        // E.g. an 8 MiB budget, focus 0, page 5 with 7 MiB held at distance 5 or nearer and 2 MiB
        // expected: 9 MiB exceeds the budget, so page 5 keeps no bytes. Pages within 2 of the
        // focus always take the other branch.
        if (distance > kBytesKeptAroundFocus && nearer + expected > fImageByteBudget)
            fPageReadWithoutBytes = long(page);
        else
        {
            mGiveBackFartherThan(distance, expected);
            coming = expected;
            fBytesComing += coming;
        }
    }
    const long status = mLoadPage(page);
    // Cleared right after the load, so later reads of the same page keep their bytes.
    fPageReadWithoutBytes = -1;
    {
        const std::lock_guard<std::mutex> lock(fBudgetLock);
        // coming stays 0 when the page was read without bytes, so only a reservation actually made
        // is removed.
        fBytesComing -= coming;
    }
    // Trims again because the real size read may differ from expected.
    mKeepImageBytesWithinBudget();
    return status;
}

std::vector<unsigned long> tComicBookChapter::mPagesToTakeBack(unsigned long page) const
{
    const uint64_t budget = fImageByteBudget;
    const long focus = fBudgetFocus;
    std::vector<unsigned long> nearest;
    for (unsigned long i = 0; i < fPages.size(); ++i)
        if (i != page && fPages[i]->mGetKnownImageSize() > 0)
            nearest.push_back(i);
    // Stable, so pages at equal distance stay in page order.
    std::stable_sort(nearest.begin(), nearest.end(),
                     [&](unsigned long a, unsigned long b)
                     { return DistanceOf(a, focus) < DistanceOf(b, focus); });
    // The asked-for page is always first and always taken.
    nearest.insert(nearest.begin(), page);
    // Nearest first, as far as the budget holds them all.
    std::vector<unsigned long> taken;
    uint64_t total = 0;
    for (unsigned long i : nearest)
    {
        const uint64_t size = fPages[i]->mGetKnownImageSize();
        const bool kept = i == page || DistanceOf(i, focus) <= kBytesKeptAroundFocus;
        // Pages near the focus never stop the walk; the first other page that would overflow the
        // budget ends it, and all farther pages are left out.
        if (!kept && total + size > budget)
            break;
        total += size;
        if (fPages[i]->mHasGivenBackBytes())
            taken.push_back(i);
    }
    // Reordered by archive place so a forwards-only reader can take them in one pass.
    std::sort(taken.begin(), taken.end(),
              [&](unsigned long a, unsigned long b)
              { return mGetMemberPlace(a) < mGetMemberPlace(b); });
    return taken;
}

bool tComicBookChapter::mReadImageBytesBack(unsigned long page)
{
    tComicBookPage* target = mPageAt(page);
    // A page needs a member name to be read back.
    if (target == nullptr || page >= fMemberNames.size())
        return false;
    // Nothing was given back: the result is whether the page already holds bytes.
    if (!target->mHasGivenBackBytes())
        return target->mGetImageSize() > 0;
    {
        const std::lock_guard<std::mutex> lock(fBackReadLock);
        // Opened once and kept across calls until mCloseBackReader runs from mDoneReading.
        if (fBackReader == nullptr)
            fBackReader.reset(mOpenBackReader());
        if (fBackReader == nullptr)
            return false;
        const std::vector<unsigned long> wanted =
            mReadsForwardOnly() ? mPagesToTakeBack(page) : std::vector<unsigned long>{page};
        // Room first: pages farther than this one give their bytes back.
        uint64_t coming = 0;
        for (unsigned long i : wanted)
            coming += fPages[i]->mGetKnownImageSize();
        {
            const std::lock_guard<std::mutex> budget(fBudgetLock);
            // Room is made and reserved before reading, as in mLoadPageWithinBudget.
            mGiveBackFartherThan(DistanceOf(page, fBudgetFocus), coming);
            fBytesComing += coming;
        }
        for (unsigned long i : wanted)
        {
            fBackReader->mSetFileName(fMemberNames[i]);
            // A member that fails to open is skipped and the remaining pages are still read.
            if (fBackReader->mOpenForRead())
                fPages[i]->mReadBytesBack(fBackReader.get());
            fBackReader->mClose();
        }
        const std::lock_guard<std::mutex> budget(fBudgetLock);
        fBytesComing -= coming;
    }
    mKeepImageBytesWithinBudget();
    return target->mGetImageSize() > 0;
}

tIOUnarchive* tComicBookChapter::mOpenBackReader()
{
    tIOUnarchive* reader = tIOUtils::mOpenArchiveForRead(fPath);
    // An archive that opens but is not valid counts as no reader.
    if (reader != nullptr && !reader->mIsValid())
    {
        delete reader;
        reader = nullptr;
    }
    return reader;
}

void tComicBookChapter::mCloseBackReader()
{
    const std::lock_guard<std::mutex> lock(fBackReadLock);
    fBackReader.reset();
}
