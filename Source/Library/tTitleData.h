#pragma once

// tTitleData: one comic title as the library, the store, the cart, the wish
// list and the downloads see it. Seventeen text attributes named after the
// title columns of the library database, an optional binding to a row of one
// of the databases from which each attribute is read once on first use, the
// cover bitmap, the kind of the title's file and a few flags.
//
// Multi-valued attributes (genres, associations, association icons) are kept
// as indexes into class-wide lists in which each value is stored once. List
// values in the databases are text with '|' between the items ("||" for
// none); for display, genres are joined with ", " and creators with "; ".
//
// Records and the class-wide data are used on the main thread. A record made
// on another thread (an import) is handed over whole and not touched there
// again.

#include "Source/Database/tKVDDatabaseInterface.h"
#include "StringsAndText/tString.h"

#include <cstdint>
#include <memory>
#include <vector>

class TiXmlElement;
class tUIBitmapData;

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

    // The kind of the title's file: the index into kTitleExtensions, 4 none
    // known; 5 is taken only by the path constructor: the kind of the path's
    // extension.
    enum eTitleType : int
    {
        kTitleTypeStoreBook = 0,
        kTitleTypeCBR = 1,
        kTitleTypeCBZ = 2,
        kTitleTypeZIP = 3,
        kTitleTypeUnknown = 4,
        kTitleTypeFromPath = 5,
    };

    // mGetTitleState: the local copy present, missing, or no title at all.
    enum eTitleState : int
    {
        kTitlePresent = 0,
        kTitleMissing = 2,
        kNoTitle = 3,
    };

    // Cover states:
    //   0 not tried      a load gives 1 or 2
    //   1 loaded         a load gives 1, or keeps 1 when it fails
    //   2 missing        a load gives 1, or keeps 2
    //   3 failed         (the store: its download gave no image) a load gives 1 or keeps 3
    //   4 requested      (the store: a download is pending) loads are skipped
    enum eCoverState : int32_t
    {
        kCoverNotTried = 0,
        kCoverLoaded = 1,
        kCoverMissing = 2,
        kCoverFailed = 3,
        kCoverRequested = 4,
    };

    // The column names, which are also the title XML's element names.
    static const char* const kTitleAttributeNames[kTitleAttributeCount];
    // "kvdi", "cbr", "cbz", "zip" by eTitleType.
    static const char* const kTitleExtensions[4];
    // The value mAddData ignores.
    static const char* const kNotApplicable;

    // The attribute mTitleCompare compares; Comic_Title at start.
    static eTitleAttribute fCurrentSortType;
    // Every distinct value seen, never removed; records hold indexes into them.
    static std::vector<tString> fGenres;
    static std::vector<tString> fAssociations;
    static std::vector<tString> fAssociationIcons;

    tTitleData();
    // A record for a local file: the local copy present, LOCAL_PATH the path,
    // Comic_Title its base name; type 5 takes the kind from the extension.
    tTitleData(const tString& path, eTitleType type);
    virtual ~tTitleData();
    tTitleData(const tTitleData&) = delete;
    tTitleData& operator=(const tTitleData&) = delete;

    // Attributes. A record bound to a row reads each attribute's column on its
    // first request (XML escaping undone); when the read fails the stored value
    // is given and the next request reads again. An attribute outside the
    // table is empty.
    const tString& mGetData(eTitleAttribute attribute) const;
    // Ignored for null and "N/A"; otherwise the value, XML escaping undone,
    // becomes the attribute, and a list attribute also takes its items. The
    // bytes are read as UTF-8, or as 8-bit text when they are not UTF-8.
    void mAddData(eTitleAttribute attribute, const char* value);
    // By column name, ignoring ASCII case; other names are ignored.
    void mAddData(const char* name, const char* value);
    // mAddData of each attribute of the other record.
    void mCopyTitleData(const tTitleData* other);
    void mConvertToStack(const tString& name);
    bool mIsStack() const { return fIsStack; }

    // Database binding: kind and row id; the column-loaded flags cleared, so
    // every attribute is read again. The texts are taken only while the
    // database of the kind can be had.
    void mAddDatabaseID(tKVDDatabaseInterface::eDatabaseType kind, long long id,
                        const tString& localPath, const tString& genres,
                        const tString& associations, const tString& associationIcons,
                        bool inWishlist);
    bool mHasDatabaseID() const { return fDatabaseID != -1; }
    long long mGetDatabaseID() const { return fDatabaseID; }
    tKVDDatabaseInterface::eDatabaseType mGetDatabaseType() const { return fDatabaseType; }

    bool mIsInWishlist() const { return fInWishlist; }
    // A change of a bound record is written to its row's USER_FAVORITE.
    void mSetIsInWishlist(bool inWishlist);

    // File kind and state. Extensions compare ignoring case.
    static eTitleType mExternalFileType(const tString& path);
    // For types 0 to 3; empty for any other.
    static const tString& mExternalFileTypeString(eTitleType type);
    eTitleType mGetTitleType() const { return fTitleType; }
    void mSetTitleType(eTitleType type) { fTitleType = type; }
    static int mGetTitleState(const tTitleData* title);
    void mSetLocalCopyPresent(bool present) { fLocalCopyPresent = present; }
    bool mIsLocalCopyPresent() const { return fLocalCopyPresent; }

    // Multi-valued attributes: text split at ',' and '|', each item trimmed of
    // white space and interned once (exact comparison); empty items are left
    // out. Each index goes into indexes once.
    static void mProcessMultiValueData(const char* text, std::vector<int32_t>& indexes,
                                       std::vector<tString>& values);
    static void mGatherMultiValueData(const std::vector<int32_t>& indexes,
                                      const std::vector<tString>& values,
                                      std::vector<tString>& out);
    void mGetGenres(std::vector<tString>& out) const;
    void mGetAssociations(std::vector<tString>& out) const;
    void mGetAssociationIcons(std::vector<tString>& out) const;
    // A bound record splits its row's column at '|' (a leading and a trailing
    // bar dropped; nothing for an empty list); any other gives its own list.
    void mGetArtists(std::vector<tString>& out) const;
    void mGetWriters(std::vector<tString>& out) const;
    // A database list value in display form, in place: "||" becomes empty, a
    // leading and a trailing bar go, and the bars between items become ", "
    // for GENRE and "; " for ARTIST and WRITER.
    static void mProcessRawDBValueList(tString& value, eTitleAttribute attribute);

    // Covers. The bitmap is the record's; a load frees the one before.
    tUIBitmapData* mGetCoverImage(bool local);
    bool mLoadCoverImage(bool local);
    // A newly loaded bitmap that the caller owns, or null.
    tUIBitmapData* mGetNewCoverImage(bool local) const;
    // Local: the contents folder joined with Cover_Name. Remote: the cache
    // folder, the book id's first three characters, the id, "000/Cover.jpg".
    // False (path empty) when there is none: no library, no cache folder, an
    // empty Cover_Name or a book id that is not a plain name.
    bool mGetCoverImagePath(bool local, tString& path) const;
    int32_t mGetCoverState() const { return fCoverState; }
    void mSetCoverState(int32_t state) { fCoverState = state; }
    int32_t mGetPreviewState() const { return fPreviewState; }
    void mSetPreviewState(int32_t state) { fPreviewState = state; }

    // Previews, in the cache folder's <id3>/<id> folder ("" when the book id
    // is not a plain name). A downloaded "<id>_Previews.zip" there is
    // expanded and deleted first; true when "<id>_01.jpg" is there.
    bool mGetPreviewFolder(tString& folder) const;
    bool mPreviewImagesExist();
    // "<id>_NN.jpg" (n with at least two digits) as a bitmap the caller owns;
    // null when absent.
    tUIBitmapData* mGetPreviewImage(unsigned long n) const;

    // Whether a sorts before b by fCurrentSortType: titles without a leading
    // article and lower-cased, PRICE as a number, the rest in string order.
    static bool mTitleCompare(const tTitleData* a, const tTitleData* b);
    // Lower-cases both and removes one leading "the ", "an " or "a " from each
    // (never the whole string).
    static void mStripBeginningArticlesFromTitles(tString& a, tString& b);
    // Comic_Title as the title order compares it (mStripBeginningArticlesFromTitles),
    // made once and again only after Comic_Title changes.
    const tString& mGetTitleSortKey() const;
    // Reads the attribute's column for every title of the list bound to a row
    // whose column is not loaded yet, as mGetData does, in one query per
    // database rather than one per title: a sort of a large library by a
    // field not yet shown.
    static void mLoadColumn(const std::vector<tTitleData*>& titles, eTitleAttribute attribute);

    // A new "Title" element with one child per non-empty attribute, in
    // attribute order, holding the value made XML-compliant, as UTF-8; the
    // caller owns it.
    TiXmlElement* mConvertToTinyXMLElement() const;

private:
    friend class tComicBookLibrary;

    // Sets an attribute as it stands, for values that are no XML text.
    void mSetData(eTitleAttribute attribute, const tString& value);
    // The attribute read from its column's UTF-8 text, as mGetData reads it.
    void mTakeColumn(eTitleAttribute attribute, const unsigned char* utf8);
    tKVDDatabaseInterface* mGetBoundDatabase() const;
    void mGetCreators(eTitleAttribute attribute, const std::vector<tString>& own,
                      std::vector<tString>& out) const;

    std::unique_ptr<tUIBitmapData> fCoverImage;
    bool fInWishlist = false;
    std::vector<int32_t> fGenreIndexes;
    std::vector<int32_t> fAssociationIndexes;
    std::vector<int32_t> fAssociationIconIndexes;
    bool fLocalCopyPresent = false;
    bool fIsStack = false;
    tKVDDatabaseInterface::eDatabaseType fDatabaseType = tKVDDatabaseInterface::kDatabaseNone;
    long long fDatabaseID = -1;
    eTitleType fTitleType = kTitleTypeUnknown;
    // Read lazily from the row by the const accessor.
    mutable tString fData[kTitleAttributeCount];
    mutable bool fColumnLoaded[kTitleAttributeCount] = {};
    mutable tString fTitleSortKey;
    mutable bool fTitleSortKeyMade = false;
    std::vector<tString> fWriters;
    std::vector<tString> fArtists;
    int32_t fCoverState = kCoverNotTried;
    int32_t fPreviewState = 0;
};
