#pragma once

#include "StringsAndText/tString.h"

// Stand-in for a title record: the attribute texts, the wish-list flag and
// whether the title's local copy is there (its path is LOCAL_PATH); no
// database row and no cover.
class tTitleData
{
public:
    enum eTitleAttribute : int
    {
        Comic_Title = 0,
        ISSUE_Num,
        Cover_Name,
        PUBLISHER,
        GENRE,
        ARTIST,
        WRITER,
        PUBLICATION_FORMAT,
        PUBLICATION_FREQUENCY,
        PRICE,
        SOLICIT_TEXT,
        LOCAL_PATH,
        Rating,
        RELEASE_DATE,
        ASSOCIATION,
        ASSOCIATION_ICONS,
        BOOK_PAGEVALE_ID,
        kTitleAttributeCount
    };

    tTitleData();
    virtual ~tTitleData();

    // Empty for an attribute outside the table.
    const tString& mGetData(eTitleAttribute attribute) const;
    void mSetData(eTitleAttribute attribute, const tString& text);
    void mCopyTitleData(const tTitleData* other);
    void mLoadCoverImage(bool) {}

    void mSetIsInWishlist(bool inWishlist) { fInWishlist = inWishlist; }
    bool mIsInWishlist() const { return fInWishlist; }

    // Title states: the local copy present, missing, or no title at all.
    enum eTitleState : long
    {
        kTitlePresent = 0,
        kTitleMissing = 2,
        kNoTitle = 3,
    };
    static long mGetTitleState(const tTitleData* title);
    void mSetLocalCopyPresent(bool present) { fLocalCopyPresent = present; }

private:
    tString fData[kTitleAttributeCount];
    bool fInWishlist = false;
    bool fLocalCopyPresent = false;
};
