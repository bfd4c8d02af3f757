/*
 * Keeps one title record's attribute texts. Once a record is bound to a database row, each
 * attribute is filled lazily from that row's column with XML escaping undone. Byte text from XML
 * or from another record enters through mAddData, which also merges list attributes into the
 * shared interned lists; database reads go through mGetData, mTakeColumn and mLoadColumn. The
 * cached title sort key depends on Comic_Title, so every path that writes that attribute clears
 * fTitleSortKeyMade. Covers and previews are found under the library contents folder or a per-book
 * cache folder and loaded through the UI graphics interface.
 */
#include "Source/Library/tTitleData.h"

#include "Database/tDBDataset.h"
#include "Database/tDBValue.h"
#include "Files/Archives/tIOUnzip.h"
#include "Files/FileSystem.h"
#include "Graphics/tUIBitmapData.h"
#include "Graphics/tUIGraphicsInterface.h"
#include "Source/Spine/tKvdGlobals.h"
#include "StringsAndText/qCStrings.h"
#include "StringsAndText/qUnicode.h"
#include "UserInterface/Core/tUIManager.h"

#include <tinyxml.h>

#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

// Indexed by eTitleAttribute, so the order must match the enum. These names go straight into SQL
// column lists and XML element names.
const char* const tTitleData::kTitleAttributeNames[kTitleAttributeCount] = {
    "Comic_Title",
    "ISSUE_Num",
    "Cover_Name",
    "PUBLISHER",
    "GENRE",
    "ARTIST",
    "WRITER",
    "PUBLICATION_FORMAT",
    "PUBLICATION_FREQUENCY",
    "PRICE",
    "SOLICIT_TEXT",
    "LOCAL_PATH",
    "Rating",
    "RELEASE_DATE",
    "ASSOCIATION",
    "ASSOCIATION_ICONS",
    "BOOK_PAGEVALE_ID",
};

// The position in this list is the eTitleType that mExternalFileType returns.
const char* const tTitleData::kTitleExtensions[4] = {"kvdi", "cbr", "cbz", "zip"};
const char* const tTitleData::kNotApplicable = "N/A";

tTitleData::eTitleAttribute tTitleData::fCurrentSortType = tTitleData::Comic_Title;
// Shared by every record and only ever appended to, so an index stored in a record stays valid.
std::vector<tString> tTitleData::fGenres;
std::vector<tString> tTitleData::fAssociations;
std::vector<tString> tTitleData::fAssociationIcons;

namespace
{

// The trailing space keeps words that merely begin with an article whole, so "theory" is not
// stripped.
const char* const kTheStr = "the ";
const char* const kAnStr = "an ";
const char* const kAStr = "a ";

// The database text for a list with no items.
const char* const kEmptyRawDBList = "||";
const char* const kDBSeparator = "|";
const char* const kGenreSeparator = ", ";
const char* const kCreatorSeparator = "; ";

// Bytes as UTF-8 when they are, else one character a byte; never cut short.
tString TextOfBytes(const char* bytes)
{
    const size_t length = std::strlen(bytes);
    const auto* raw = reinterpret_cast<const uint8_t*>(bytes);
    tString text;
    // Malformed UTF-8 falls back to one character per byte, so no input is dropped or cut at a bad
    // sequence.
    if (qScanUTF8(raw, length, SIZE_MAX).fStop == eUTF8Stop::kMalformed)
        text.mSetString(bytes, long(length), kStringEncodingChar);
    else
        text.mSetString(reinterpret_cast<const unsigned char*>(bytes), long(length));
    return text;
}

// The UTF-8 bytes of a copy of the text.
std::string UTF8Of(const tString& text)
{
    // The UTF-8 read works on a copy, which leaves the caller's text as it was.
    const tString copy(text);
    const unsigned char* utf8 = copy.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

bool StartsWith(const tString& text, const char* prefix)
{
    const long length = long(std::strlen(prefix));
    // The length test comes first, so the comparison over the prefix's length never runs past a
    // shorter text.
    return text.mStrLen() >= length && tString::mStrCmp(text, prefix, length) == 0;
}

bool EndsWithBar(const tString& text)
{
    const long length = text.mStrLen();
    return length > 0 && text.mGetCharAt(static_cast<unsigned long>(length - 1)) == '|';
}

// Without one leading and one trailing bar, each only when there.
tString WithoutOuterBars(const tString& text)
{
    tString inner = text;
    // "|a|b|" gives "a|b", and "||" gives "": once the leading bar is gone, one bar is left and
    // then removed as trailing.
    if (StartsWith(inner, kDBSeparator))
        inner = inner.mSubStr(1);
    if (EndsWithBar(inner))
        inner.mEndStrAt(inner.mStrLen() - 1);
    return inner;
}

bool IsWhite(unsigned short c)
{
    return tString::mIsWhitespace(c);
}

tString Trimmed(const tString& text)
{
    long first = 0;
    long last = text.mStrLen();
    while (first < last && IsWhite(text.mGetCharAt(static_cast<unsigned long>(first))))
        ++first;
    // All-white text ends with first == last, which gives an empty substring.
    while (last > first && IsWhite(text.mGetCharAt(static_cast<unsigned long>(last - 1))))
        --last;
    return text.mSubStr(static_cast<unsigned long>(first),
                        static_cast<unsigned long>(last - first));
}

// A book id that can name a folder of its own: no separator and no climb.
bool IsPlainName(const tString& id)
{
    if (id.mIsEmpty() || tString::mStrCmp(id, ".") == 0)
        return false;
    // ".." anywhere rejects the id, so "ab..c" is not a plain name either.
    return id.mFindPosition('/') < 0 && id.mFindPosition('\\') < 0 && id.mFindPosition("..") < 0;
}

} // namespace

tTitleData::tTitleData() = default;

tTitleData::tTitleData(const tString& path, eTitleType type)
{
    // Type 5 is turned into a real kind here and is never stored.
    fTitleType = type == kTitleTypeFromPath ? mExternalFileType(path) : type;
    fLocalCopyPresent = true;
    fData[LOCAL_PATH] = path;
    tString base;
    FS_GetBaseName(path, base);
    fData[Comic_Title] = base;
}

tTitleData::~tTitleData() = default;

// Attributes

tKVDDatabaseInterface* tTitleData::mGetBoundDatabase() const
{
    // A kind outside the range from library to download history gives no database, so the record
    // behaves as unbound.
    if (fDatabaseType < tKVDDatabaseInterface::kDatabaseLibrary ||
        fDatabaseType > tKVDDatabaseInterface::kDatabaseDownloadHistory)
        return nullptr;
    return gKvdGlobals.mGetDatabase(fDatabaseType);
}

const tString& tTitleData::mGetData(eTitleAttribute attribute) const
{
    // A function-local static, so an out-of-range attribute can still return a reference.
    static const tString kNone;
    if (attribute < 0 || attribute >= kTitleAttributeCount)
        return kNone;
    // Only a bound record with the column not yet loaded reads it. A failed read leaves the flag
    // false, returns the stored value and tries again on the next call.
    if (fDatabaseID != -1 && !fColumnLoaded[attribute])
    {
        if (tKVDDatabaseInterface* database = mGetBoundDatabase())
        {
            tString value;
            if (database->mGetDataString(fDatabaseID, tString(kTitleAttributeNames[attribute]),
                                         value))
            {
                gUndoMakeStringXMLCompliant(value);
                fData[attribute] = value;
                fColumnLoaded[attribute] = true;
                // A title read from the row makes the cached sort key stale.
                if (attribute == Comic_Title)
                    fTitleSortKeyMade = false;
            }
        }
    }
    return fData[attribute];
}

void tTitleData::mSetData(eTitleAttribute attribute, const tString& value)
{
    // The column flag is left alone. On a bound record whose column is not yet loaded, the next
    // mGetData replaces this value with the row's.
    if (attribute >= 0 && attribute < kTitleAttributeCount)
    {
        fData[attribute] = value;
        if (attribute == Comic_Title)
            fTitleSortKeyMade = false;
    }
}

void tTitleData::mTakeColumn(eTitleAttribute attribute, const unsigned char* utf8)
{
    if (attribute < 0 || attribute >= kTitleAttributeCount)
        return;
    tString value;
    // A null column is stored as empty and still counts as loaded, so it is not read again.
    if (utf8 != nullptr)
        value.mSetString(utf8, static_cast<long>(std::strlen(reinterpret_cast<const char*>(utf8))));
    gUndoMakeStringXMLCompliant(value);
    fData[attribute] = value;
    fColumnLoaded[attribute] = true;
    if (attribute == Comic_Title)
        fTitleSortKeyMade = false;
}

void tTitleData::mAddData(eTitleAttribute attribute, const char* value)
{
    // "N/A" must match exactly, case included.
    if (value == nullptr || std::strcmp(value, kNotApplicable) == 0 || attribute < 0 ||
        attribute >= kTitleAttributeCount)
        return;
    tString text = TextOfBytes(value);
    gUndoMakeStringXMLCompliant(text);
    fData[attribute] = text;
    if (attribute == Comic_Title)
        fTitleSortKeyMade = false;
    // The list values take the text as shown, so that a value reads the same
    // whether it came from a row or from title XML.
    const std::string plain = UTF8Of(text);
    switch (attribute)
    {
    case GENRE:
        // List attributes only ever append indexes. A second GENRE value replaces the text but
        // adds its items to the ones already held.
        mProcessMultiValueData(plain.c_str(), fGenreIndexes, fGenres);
        break;
    case ASSOCIATION:
        mProcessMultiValueData(plain.c_str(), fAssociationIndexes, fAssociations);
        break;
    case ASSOCIATION_ICONS:
        mProcessMultiValueData(plain.c_str(), fAssociationIconIndexes, fAssociationIcons);
        break;
    case ARTIST:
    case WRITER:
    {
        tString shown = text;
        // In display form, "|Ann|Bob|" becomes "Ann; Bob" and "||" becomes empty. The whole joined
        // string is one list entry, added unless an equal entry is already there.
        mProcessRawDBValueList(shown, attribute);
        std::vector<tString>& list = attribute == ARTIST ? fArtists : fWriters;
        bool known = false;
        for (const tString& item : list)
            known =
                known || (tString::mStrCmp(item, shown) == 0 && item.mStrLen() == shown.mStrLen());
        if (!known)
            list.push_back(shown);
        break;
    }
    case LOCAL_PATH:
        // The file kind follows the stored path's extension.
        fTitleType = mExternalFileType(mGetData(LOCAL_PATH));
        break;
    default:
        break;
    }
}

void tTitleData::mAddData(const char* name, const char* value)
{
    if (name == nullptr)
        return;
    // The first name that matches wins. A null value for a known name is then ignored by the
    // attribute overload.
    for (int i = 0; i < kTitleAttributeCount; ++i)
        if (qstricmp(name, kTitleAttributeNames[i]) == 0)
        {
            mAddData(eTitleAttribute(i), value);
            return;
        }
}

void tTitleData::mCopyTitleData(const tTitleData* other)
{
    // Copying a record onto itself is skipped, as is a null source.
    if (other == nullptr || other == this)
        return;
    // Each source attribute is read through mGetData, so a bound source loads its columns first.
    // An empty source value overwrites this record's value; a source text of "N/A" leaves it as it
    // was.
    for (int i = 0; i < kTitleAttributeCount; ++i)
    {
        // mAddData undoes XML escaping: the value goes in escaped so that it
        // arrives as it stands.
        tString value = other->mGetData(eTitleAttribute(i));
        gMakeStringXMLCompliant(value);
        mAddData(eTitleAttribute(i), UTF8Of(value).c_str());
    }
}

void tTitleData::mConvertToStack(const tString& name)
{
    fIsStack = true;
    // The stack name is stored as it stands, with no unescaping.
    fData[Comic_Title] = name;
    fTitleSortKeyMade = false;
}

// Database binding

void tTitleData::mAddDatabaseID(tKVDDatabaseInterface::eDatabaseType kind, long long id,
                                const tString& localPath, const tString& genres,
                                const tString& associations, const tString& associationIcons,
                                bool inWishlist)
{
    fDatabaseType = kind;
    fDatabaseID = id;
    // A new binding makes every attribute read again from the new row, even one already loaded
    // from another row.
    for (bool& loaded : fColumnLoaded)
        loaded = false;
    // For a kind with no database, the id and kind are kept, but the path, list texts and wishlist
    // flag are not used.
    if (mGetBoundDatabase() == nullptr)
        return;
    tString path = localPath;
    tString texts[3] = {genres, associations, associationIcons};
    gUndoMakeStringXMLCompliant(path);
    for (tString& text : texts)
        gUndoMakeStringXMLCompliant(text);
    // Only the file kind is taken from the path; LOCAL_PATH itself is left to be read from the
    // row.
    if (!path.mIsEmpty())
        fTitleType = mExternalFileType(path);
    std::vector<int32_t>* indexes[3] = {&fGenreIndexes, &fAssociationIndexes,
                                        &fAssociationIconIndexes};
    std::vector<tString>* values[3] = {&fGenres, &fAssociations, &fAssociationIcons};
    // Items are merged into the existing indexes, which are not cleared first.
    for (int i = 0; i < 3; ++i)
        if (!texts[i].mIsEmpty())
            mProcessMultiValueData(UTF8Of(texts[i]).c_str(), *indexes[i], *values[i]);
    fInWishlist = inWishlist;
}

void tTitleData::mSetIsInWishlist(bool inWishlist)
{
    // An unchanged flag writes nothing.
    if (inWishlist == fInWishlist)
        return;
    fInWishlist = inWishlist;
    if (fDatabaseID == -1)
        return;
    // The row gets 1 or 0; the result of the write is not checked.
    if (tKVDDatabaseInterface* database = mGetBoundDatabase())
        database->mUpdateTableEntry(fDatabaseID, tString("USER_FAVORITE"),
                                    static_cast<long long>(inWishlist ? 1 : 0));
}

// File kind and state

tTitleData::eTitleType tTitleData::mExternalFileType(const tString& path)
{
    tString extension;
    FS_GetExtension(path, extension);
    extension.mAllAsciiLower();
    // "Book.CBZ" lower-cases to "cbz" and gives 2. A path with no extension gives unknown, even if
    // an entry were empty.
    for (int i = 0; i < 4; ++i)
        if (tString::mStrCmp(extension, kTitleExtensions[i]) == 0 && !extension.mIsEmpty())
            return eTitleType(i);
    return kTitleTypeUnknown;
}

const tString& tTitleData::mExternalFileTypeString(eTitleType type)
{
    static const tString kTexts[5] = {tString(kTitleExtensions[0]), tString(kTitleExtensions[1]),
                                      tString(kTitleExtensions[2]), tString(kTitleExtensions[3]),
                                      tString()};
    // Index 4 is the empty text for unknown, from-path or out-of-range types.
    return type >= kTitleTypeStoreBook && type <= kTitleTypeZIP ? kTexts[type] : kTexts[4];
}

int tTitleData::mGetTitleState(const tTitleData* title)
{
    if (title == nullptr)
        return kNoTitle;
    // The numbers skip 1: present 0, missing 2, no title 3.
    return title->fLocalCopyPresent ? kTitlePresent : kTitleMissing;
}

// Multi-valued attributes

void tTitleData::mProcessMultiValueData(const char* text, std::vector<int32_t>& indexes,
                                        std::vector<tString>& values)
{
    if (text == nullptr)
        return;
    const tString whole = Trimmed(TextOfBytes(text));
    const long length = whole.mStrLen();
    long start = 0;
    // The <= lets the loop reach the piece after the last separator. An empty piece, as after a
    // trailing comma or on empty input, is skipped. For "Action, Drama|Action" the pieces are
    // "Action", "Drama" and "Action"; values gains any it lacks, and indexes gets two entries.
    while (start <= length)
    {
        long end = start;
        while (end < length)
        {
            const unsigned short c = whole.mGetCharAt(static_cast<unsigned long>(end));
            if (c == ',' || c == '|')
                break;
            ++end;
        }
        const tString item = Trimmed(whole.mSubStr(static_cast<unsigned long>(start),
                                                   static_cast<unsigned long>(end - start)));
        start = end + 1;
        if (item.mIsEmpty())
            continue;
        int32_t index = -1;
        // A linear, case-sensitive search; the first match is used.
        for (size_t i = 0; i < values.size() && index < 0; ++i)
            if (tString::mStrCmp(values[i], item) == 0 && values[i].mStrLen() == item.mStrLen())
                index = int32_t(i);
        if (index < 0)
        {
            values.push_back(item);
            index = int32_t(values.size() - 1);
        }
        bool listed = false;
        // Keeps each index in the record's list once.
        for (int32_t known : indexes)
            listed = listed || known == index;
        if (!listed)
            indexes.push_back(index);
    }
}

void tTitleData::mGatherMultiValueData(const std::vector<int32_t>& indexes,
                                       const std::vector<tString>& values,
                                       std::vector<tString>& out)
{
    // The output is cleared first. An index outside the shared list is skipped.
    out.clear();
    for (int32_t index : indexes)
        if (index >= 0 && size_t(index) < values.size())
            out.push_back(values[size_t(index)]);
}

void tTitleData::mGetGenres(std::vector<tString>& out) const
{
    mGatherMultiValueData(fGenreIndexes, fGenres, out);
}

void tTitleData::mGetAssociations(std::vector<tString>& out) const
{
    mGatherMultiValueData(fAssociationIndexes, fAssociations, out);
}

void tTitleData::mGetAssociationIcons(std::vector<tString>& out) const
{
    mGatherMultiValueData(fAssociationIconIndexes, fAssociationIcons, out);
}

void tTitleData::mGetCreators(eTitleAttribute attribute, const std::vector<tString>& own,
                              std::vector<tString>& out) const
{
    out.clear();
    tKVDDatabaseInterface* database = fDatabaseID != -1 ? mGetBoundDatabase() : nullptr;
    tString column;
    // An unbound record, or a failed read, gives the record's own list.
    if (database == nullptr ||
        !database->mGetDataString(fDatabaseID, tString(kTitleAttributeNames[attribute]), column))
    {
        out = own;
        return;
    }
    gUndoMakeStringXMLCompliant(column);
    // A column of "|Ann|Bob|" gives "Ann" and "Bob", and "||" gives nothing. Items are not
    // trimmed, and "Ann||Bob" gives an empty middle item.
    const tString list = WithoutOuterBars(column);
    if (list.mIsEmpty())
        return;
    long start = 0;
    for (long bar = list.mFindPosition('|'); bar >= 0;
         bar = list.mFindPosition('|', static_cast<unsigned long>(start)))
    {
        out.push_back(list.mSubStr(static_cast<unsigned long>(start),
                                   static_cast<unsigned long>(bar - start)));
        start = bar + 1;
    }
    out.push_back(list.mSubStr(static_cast<unsigned long>(start)));
}

void tTitleData::mGetArtists(std::vector<tString>& out) const
{
    mGetCreators(ARTIST, fArtists, out);
}

void tTitleData::mGetWriters(std::vector<tString>& out) const
{
    mGetCreators(WRITER, fWriters, out);
}

void tTitleData::mProcessRawDBValueList(tString& value, eTitleAttribute attribute)
{
    // Only the exact two-character "||" is cleared; any other text goes on to the bar handling.
    if (tString::mStrCmp(value, kEmptyRawDBList) == 0 && value.mStrLen() == 2)
    {
        value = tString();
        return;
    }
    value = WithoutOuterBars(value);
    // "|Action|Drama|" as GENRE becomes "Action, Drama"; any other attribute only loses its outer
    // bars.
    if (attribute == GENRE)
        value.mReplace(false, tString(kDBSeparator), tString(kGenreSeparator));
    else if (attribute == ARTIST || attribute == WRITER)
        value.mReplace(false, tString(kDBSeparator), tString(kCreatorSeparator));
}

// Covers and previews

bool tTitleData::mGetCoverImagePath(bool local, tString& path) const
{
    // Cleared first, so every false return leaves the path empty.
    path = tString();
    tString found;
    if (local)
    {
        const tString& contents = gKvdGlobals.mGetPathToLibraryContents();
        const tString& name = mGetData(Cover_Name);
        if (contents.mIsEmpty() || name.mIsEmpty() ||
            FS_JoinPaths(contents, name, found) != kFSNoErr)
            return false;
    }
    else
    {
        tString folder;
        if (!mGetPreviewFolder(folder))
            return false;
        // The result of the join is not checked, so a remote cover path is returned even when the
        // join fails.
        FS_JoinPaths(folder, tString("000/Cover.jpg"), found);
    }
    path = found;
    return true;
}

bool tTitleData::mGetPreviewFolder(tString& folder) const
{
    folder = tString();
    const tString& id = mGetData(BOOK_PAGEVALE_ID);
    if (!IsPlainName(id))
        return false;
    tString cache;
    FS_GetSystemDir(kFSTemporaryDir, cache);
    FS_GetNeutralPath(cache, cache);
    if (cache.mIsEmpty())
        return false;
    tString first;
    // The id "abcdef" gives <cache>/abc/abcdef, spreading books over folders named by their first
    // three characters.
    FS_JoinPaths(cache, id.mSubStr(0, 3), first);
    FS_JoinPaths(first, id, folder);
    return true;
}

tUIBitmapData* tTitleData::mGetNewCoverImage(bool local) const
{
    tString path;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // The file must exist before a load is tried.
    if (graphics == nullptr || !mGetCoverImagePath(local, path) || FS_IsAFile(path) != kFSNoErr)
        return nullptr;
    return graphics->mLoadBitmap(path, false);
}

bool tTitleData::mLoadCoverImage(bool local)
{
    // While a download is pending, the bitmap and state are left untouched.
    if (fCoverState == kCoverRequested)
        return false;
    // The old bitmap is freed before the new load, so a failed load leaves none even while the
    // state stays loaded.
    fCoverImage.reset();
    fCoverImage.reset(mGetNewCoverImage(local));
    if (fCoverImage != nullptr)
    {
        fCoverState = kCoverLoaded;
        return true;
    }
    // Only "not tried" moves to missing; loaded, missing and failed keep their state.
    if (fCoverState == kCoverNotTried)
        fCoverState = kCoverMissing;
    return false;
}

tUIBitmapData* tTitleData::mGetCoverImage(bool local)
{
    // Each call made while there is no bitmap tries to load again.
    if (fCoverImage == nullptr)
        mLoadCoverImage(local);
    return fCoverImage.get();
}

bool tTitleData::mPreviewImagesExist()
{
    tString folder;
    if (!mGetPreviewFolder(folder))
        return false;
    const tString& id = mGetData(BOOK_PAGEVALE_ID);
    tString archive;
    FS_JoinPaths(folder, id + tString("_Previews.zip"), archive);
    if (FS_IsAFile(archive) == kFSNoErr)
    {
        tIOUnzip::mExpandZipFile(archive, nullptr, nullptr);
        // The archive is deleted after expanding, so later calls only look for the first image.
        FS_DeleteFile(archive);
    }
    tString first;
    FS_JoinPaths(folder, id + tString("_01.jpg"), first);
    return FS_IsAFile(first) == kFSNoErr;
}

tUIBitmapData* tTitleData::mGetPreviewImage(unsigned long n) const
{
    tString folder;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (graphics == nullptr || !mGetPreviewFolder(folder))
        return nullptr;
    tString name = mGetData(BOOK_PAGEVALE_ID);
    name.mAppendString("_");
    // n = 3 gives "_03.jpg", and n = 12 gives "_12.jpg".
    name.mAppendInt64u(n, 2);
    name.mAppendString(".jpg");
    tString path;
    FS_JoinPaths(folder, name, path);
    if (FS_IsAFile(path) != kFSNoErr)
        return nullptr;
    return graphics->mLoadBitmap(path, false);
}

// Ordering

void tTitleData::mStripBeginningArticlesFromTitles(tString& a, tString& b)
{
    for (tString* text : {&a, &b})
    {
        // Lower-casing first lets "The " match "the ".
        text->mAllAsciiLower();
        for (const char* article : {kTheStr, kAnStr, kAStr})
        {
            const long length = long(std::strlen(article));
            if (StartsWith(*text, article))
            {
                if (text->mStrLen() > length)
                    *text = text->mSubStr(static_cast<unsigned long>(length));
                // At most one article goes: "the a team" becomes "a team". A text that is only an
                // article, such as "a ", is kept whole.
                break;
            }
        }
    }
}

void tTitleData::mLoadColumn(const std::vector<tTitleData*>& titles, eTitleAttribute attribute)
{
    // Below this many titles the one-by-one reads cost no more than the query.
    constexpr std::size_t kFewTitles = 64;
    // Small lists are left to the per-title reads in mGetData.
    if (attribute < 0 || attribute >= kTitleAttributeCount || titles.size() < kFewTitles)
        return;
    std::map<tKVDDatabaseInterface::eDatabaseType,
             std::unordered_map<long long, std::vector<tTitleData*>>>
        waiting;
    for (tTitleData* title : titles)
        if (title != nullptr && title->fDatabaseID != -1 && !title->fColumnLoaded[attribute] &&
            title->mGetBoundDatabase() != nullptr)
            waiting[title->fDatabaseType][title->fDatabaseID].push_back(title);
    for (auto& [kind, byRow] : waiting)
    {
        // Each database also needs at least 64 distinct rows before the query is worth running.
        if (byRow.size() < kFewTitles)
            continue;
        // Only kinds whose database was found for some title get here.
        tKVDDatabaseInterface* database = gKvdGlobals.mGetDatabase(kind);
        tString sql("SELECT UNIQUE_ID,");
        sql.mAppendString(kTitleAttributeNames[attribute]);
        sql.mAppendString(" FROM ");
        sql.mAppendString(database->mGetTableName());
        sql.mAppendString(";");
        tDBDataset rows;
        // A column outside the table is left to mGetData.
        if (!database->mSqlQuery(sql, &rows, false) || rows.mGetNumRows() == 0 ||
            rows.mGetNumColumns() != 2)
            continue;
        // The query reads the whole table; rows that no waiting title uses are skipped.
        for (unsigned long r = 0; r < rows.mGetNumRows(); ++r)
        {
            // A non-text value leaves the column unloaded, so mGetData reads it later.
            if (rows.mGetType(r, 1) != tDBValue::kText)
                continue;
            const auto found = byRow.find(rows.mGetInt(r, 0));
            if (found == byRow.end())
                continue;
            for (tTitleData* title : found->second)
                title->mTakeColumn(attribute, rows.mGetUTF8CharStr(r, 1));
        }
    }
}

const tString& tTitleData::mGetTitleSortKey() const
{
    // mGetData comes first because a lazy title read clears fTitleSortKeyMade, and the check below
    // must see that.
    const tString& title = mGetData(Comic_Title);
    if (!fTitleSortKeyMade)
    {
        fTitleSortKey = title;
        tString unused;
        // Only the first argument is used; the second is scratch.
        mStripBeginningArticlesFromTitles(fTitleSortKey, unused);
        fTitleSortKeyMade = true;
    }
    return fTitleSortKey;
}

bool tTitleData::mTitleCompare(const tTitleData* a, const tTitleData* b)
{
    // Nulls sort first; two nulls compare as not less.
    if (a == nullptr || b == nullptr)
        return a == nullptr && b != nullptr;
    const eTitleAttribute attribute = fCurrentSortType;
    const tString& x = a->mGetData(attribute);
    const tString& y = b->mGetData(attribute);
    // Each comparison strips copies again and does not use the cached sort key.
    if (attribute == Comic_Title)
    {
        tString first = x;
        tString second = y;
        mStripBeginningArticlesFromTitles(first, second);
        return first < second;
    }
    if (attribute == PRICE)
        return float(x.mStrToDouble()) < float(y.mStrToDouble());
    return x < y;
}

// XML

TiXmlElement* tTitleData::mConvertToTinyXMLElement() const
{
    // The caller owns the element tree. Escaping is applied before each value is turned to UTF-8
    // text.
    auto* title = new TiXmlElement("Title");
    for (int i = 0; i < kTitleAttributeCount; ++i)
    {
        tString value = mGetData(eTitleAttribute(i));
        if (value.mIsEmpty())
            continue;
        gMakeStringXMLCompliant(value);
        auto* element = new TiXmlElement(kTitleAttributeNames[i]);
        element->LinkEndChild(new TiXmlText(UTF8Of(value).c_str()));
        title->LinkEndChild(element);
    }
    return title;
}
