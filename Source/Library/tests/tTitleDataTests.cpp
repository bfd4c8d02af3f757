// The title record: ordering by each attribute, the sort-mode table, list
// values in display form, interning, the kinds of files, a record bound to a
// row of the library database, covers and previews, and title XML.

#include "tLibraryTestSupport.h"

#include "Graphics/tUIBitmapData.h"
#include "Source/Library/tSortModes.h"
#include "UserInterface/TestKit/tUIManagerFixture.h"
#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

#include <tinyxml.h>

#include <algorithm>
#include <filesystem>

namespace
{

// A fresh record with a single attribute, set through the same mAddData that all other input goes
// through.
std::unique_ptr<tTitleData> Title(tTitleData::eTitleAttribute attribute, const char* value)
{
    auto title = std::make_unique<tTitleData>();
    title->mAddData(attribute, value);
    return title;
}

// Converts to UTF-8 std::string so EXPECT_EQ can compare whole lists and print them when a check
// fails.
std::vector<std::string> Us(const std::vector<tString>& texts)
{
    std::vector<std::string> out;
    for (const tString& text : texts)
        out.push_back(U(text));
    return out;
}

class tTitleDataTest : public tLibraryTest
{
protected:
    // mTitleCompare reads the static fCurrentSortType, so it is reset to Comic_Title here;
    // otherwise a later test would sort by whatever this one left.
    void TearDown() override
    {
        tTitleData::fCurrentSortType = tTitleData::Comic_Title;
        tLibraryTest::TearDown();
    }

    // A LibraryTable row with the columns given (names, then SQL literals).
    long long mRow(const std::string& columns, const std::string& values)
    {
        // The library database is requested before any raw SQL runs against its file.
        gKvdGlobals.mGetDatabase(kLibraryKind);
        mRun(mFileOf(kLibraryKind),
             "INSERT INTO LibraryTable (" + columns + ") VALUES (" + values + ");");
        // The new row's id is taken as the largest UNIQUE_ID, which holds while ids only grow:
        // after rows 1 and 2, the next insert returns 3.
        return std::stoll(
            mValue(mFileOf(kLibraryKind), "SELECT MAX(UNIQUE_ID) FROM LibraryTable;"));
    }
    void mSql(const std::string& sql) { mRun(mFileOf(kLibraryKind), sql); }
};

} // namespace

// Each row must sort strictly first in both directions, which rules out equal keys. "Ory" stays
// before "Theory" because "The" is dropped only with a blank. "The " loses its article and sorts
// as empty. "The An Ant" loses "The" only and sorts as "an ant" before "bee".
TEST(TitleOrder, EachAttributeComparesAsItsKindAsks)
{
    const struct
    {
        tTitleData::eTitleAttribute fAttribute;
        const char* fFirst;
        const char* fSecond;
    } cases[] = {
        // Articles go, case goes, only one article and only with its blank.
        {tTitleData::Comic_Title, "Apple", "The Zebra"},
        {tTitleData::Comic_Title, "An Owl", "Ox"},
        {tTitleData::Comic_Title, "apple", "Banana"},
        {tTitleData::Comic_Title, "A", "Aardvark"},
        {tTitleData::Comic_Title, "Ory", "Theory"},
        {tTitleData::Comic_Title, "The ", "The Zebra"},
        {tTitleData::Comic_Title, "The An Ant", "The Bee"},
        // A number, not text.
        {tTitleData::PRICE, "9.99", "10.00"},
        {tTitleData::PRICE, "2", "10"},
        // Bytes: capitals first.
        {tTitleData::PUBLISHER, "Zeta", "alpha"},
        {tTitleData::RELEASE_DATE, "2009-12-31", "2010-01-01"},
        {tTitleData::WRITER, "B", "a"},
    };
    for (const auto& c : cases)
    {
        // Set before comparing, because the comparison takes its attribute from this static and
        // not from its arguments.
        tTitleData::fCurrentSortType = c.fAttribute;
        const auto first = Title(c.fAttribute, c.fFirst);
        const auto second = Title(c.fAttribute, c.fSecond);
        EXPECT_TRUE(tTitleData::mTitleCompare(first.get(), second.get()))
            << c.fFirst << " / " << c.fSecond;
        EXPECT_FALSE(tTitleData::mTitleCompare(second.get(), first.get()))
            << c.fFirst << " / " << c.fSecond;
    }
    // Restored by hand because a plain TEST has no fixture TearDown.
    tTitleData::fCurrentSortType = tTitleData::Comic_Title;
}

TEST(TitleOrder, EqualKeysKeepTheirOrderInAStableSort)
{
    // Keys after stripping and lower-casing are hero, zed, hero, hero, hero and apple, so the
    // stable sort puts "an apple" first and keeps the four heroes in the order they were given.
    const char* names[] = {"The Hero", "Zed", "hero", "A Hero", "HERO", "an apple"};
    std::vector<std::unique_ptr<tTitleData>> titles;
    std::vector<tTitleData*> list;
    for (const char* name : names)
    {
        titles.push_back(Title(tTitleData::Comic_Title, name));
        list.push_back(titles.back().get());
    }
    tTitleData::fCurrentSortType = tTitleData::Comic_Title;
    std::stable_sort(list.begin(), list.end(), &tTitleData::mTitleCompare);
    std::vector<std::string> sorted;
    for (const tTitleData* title : list)
        sorted.push_back(U(title->mGetData(tTitleData::Comic_Title)));
    EXPECT_EQ(sorted,
              (std::vector<std::string>{"an apple", "The Hero", "hero", "A Hero", "HERO", "Zed"}));

    tString a = T("The Zebra"), b = T("A");
    // Both arguments are stripped in place and lower-cased; "A" has no following blank, so it
    // stays an article-less "a".
    tTitleData::mStripBeginningArticlesFromTitles(a, b);
    EXPECT_EQ(U(a), "zebra");
    EXPECT_EQ(U(b), "a");

    // The kept collation text follows a new title.
    tTitleData& hero = *titles[0];
    // The cached sort key is rebuilt when the title changes through mAddData or mConvertToStack,
    // not only when the record is made.
    EXPECT_EQ(U(hero.mGetTitleSortKey()), "hero");
    hero.mAddData(tTitleData::Comic_Title, "An Ode");
    EXPECT_EQ(U(hero.mGetTitleSortKey()), "ode");
    hero.mConvertToStack(T("The Pile"));
    EXPECT_EQ(U(hero.mGetTitleSortKey()), "pile");
}

TEST(SortModes, EightRowsWithoutSixTheirTextsAsWritten)
{
    // gSortModes is ordered by key, so this also checks that there is no entry 6; the initializer
    // array must follow the same order, entry by entry.
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "NoSort"}, {1, "Pub"},          {2, "Artists"},     {3, "Authors"},
        {4, "Genre"},  {5, "RELEASE_DATE"}, {7, "Comic_Title"}, {8, "PRICE"}};
    std::vector<std::pair<int, std::string>> table;
    for (const auto& [mode, text] : gSortModes)
        table.push_back({int(mode), U(text)});
    EXPECT_EQ(table, expected);
    for (int i = 0; i < kSortModeCount; ++i)
        EXPECT_EQ(int(gSortByModeIntializers[i].fMode), expected[size_t(i)].first);
    // Modes 6 and 9 are not in the table, so looking them up yields end().
    EXPECT_EQ(gSortModes.find(eSortTitleMode(6)), gSortModes.end());
    EXPECT_EQ(gSortModes.find(eSortTitleMode(9)), gSortModes.end());
}

TEST(TitleLists, DisplayFormBarsAtTheEndsOnlyWhenThere)
{
    // Leading and trailing bars are dropped; inner bars become the attribute's separator. An empty
    // item between two bars stays, so "a||b" under GENRE becomes "a, , b" and "|" becomes "".
    const char* values[] = {"||", "a", "a|b", "|a|b|", "a||b", "|"};
    const struct
    {
        tTitleData::eTitleAttribute fAttribute;
        std::vector<std::string> fShown;
    } rows[] = {
        {tTitleData::GENRE, {"", "a", "a, b", "a, b", "a, , b", ""}},
        {tTitleData::ARTIST, {"", "a", "a; b", "a; b", "a; ; b", ""}},
        {tTitleData::WRITER, {"", "a", "a; b", "a; b", "a; ; b", ""}},
        {tTitleData::PUBLISHER, {"", "a", "a|b", "a|b", "a||b", ""}},
    };
    for (const auto& row : rows)
        for (size_t i = 0; i < std::size(values); ++i)
        {
            tString value = T(values[i]);
            tTitleData::mProcessRawDBValueList(value, row.fAttribute);
            EXPECT_EQ(U(value), row.fShown[i]) << values[i] << " as " << row.fAttribute;
        }
}

TEST(TitleLists, MultiValuesAreSplitAtCommasAndBarsAndInternedOnce)
{
    const struct
    {
        const char* fText;
        std::vector<std::string> fItems;
    } rows[] = {
        {"||", {}},
        {"Iron", {"Iron"}},
        {"Iron|Silk", {"Iron", "Silk"}},
        {"|Iron|Silk|", {"Iron", "Silk"}},
        {"Iron||Silk", {"Iron", "Silk"}},
        {" Iron , Silk, Iron ", {"Iron", "Silk"}},
        {"", {}},
    };
    for (const auto& row : rows)
    {
        std::vector<tString> values;
        std::vector<int32_t> indexes;
        // Splits at commas and at bars, trims blanks and drops empty and repeated items; values
        // ends up holding each distinct item once, and indexes point into it. " Iron , Silk, Iron
        // " gives Iron and Silk, with values of size 2.
        tTitleData::mProcessMultiValueData(row.fText, indexes, values);
        std::vector<tString> items;
        tTitleData::mGatherMultiValueData(indexes, values, items);
        EXPECT_EQ(Us(items), row.fItems) << row.fText;
        EXPECT_EQ(values.size(), row.fItems.size()) << row.fText;
    }

    // Shared by every record, each value once; case counts.
    const auto first = Title(tTitleData::GENRE, "Action, Drama, Action");
    const auto second = Title(tTitleData::GENRE, "Drama|action");
    std::vector<tString> genres;
    first->mGetGenres(genres);
    EXPECT_EQ(Us(genres), (std::vector<std::string>{"Action", "Drama"}));
    second->mGetGenres(genres);
    EXPECT_EQ(Us(genres), (std::vector<std::string>{"Drama", "action"}));
    for (const char* genre : {"Action", "Drama", "action"})
        EXPECT_EQ(std::count_if(tTitleData::fGenres.begin(), tTitleData::fGenres.end(),
                                [&](const tString& known) { return U(known) == genre; }),
                  1)
            << genre;
    // Interning does not touch the stored text; the raw value reads back as it was given.
    EXPECT_EQ(U(first->mGetData(tTitleData::GENRE)), "Action, Drama, Action");
}

TEST(TitleAttributes, AddedByAttributeOrByNameButNeverNotApplicableOrNull)
{
    tTitleData title;
    // Matched by lower-case column name, so name lookup ignores case.
    title.mAddData("cover_name", "Supported Files/x.jpg");
    EXPECT_EQ(U(title.mGetData(tTitleData::Cover_Name)), "Supported Files/x.jpg");
    title.mAddData(tTitleData::PUBLISHER, "Pale &amp; Dark");
    // "N/A" and a null value leave the earlier publisher in place; an unknown column name or a
    // null name changes nothing.
    title.mAddData(tTitleData::PUBLISHER, "N/A");
    title.mAddData(tTitleData::PUBLISHER, nullptr);
    title.mAddData("NO_SUCH_COLUMN", "x");
    title.mAddData(static_cast<const char*>(nullptr), "x");
    // The entity in the stored value is decoded, so "&amp;" reads back as "&".
    EXPECT_EQ(U(title.mGetData(tTitleData::PUBLISHER)), "Pale & Dark");
    // "n/a" is a value.
    title.mAddData(tTitleData::ISSUE_Num, "n/a");
    EXPECT_EQ(U(title.mGetData(tTitleData::ISSUE_Num)), "n/a");
    title.mAddData(tTitleData::Comic_Title, "Caf\xC3\xA9");
    EXPECT_EQ(U(title.mGetData(tTitleData::Comic_Title)), "Caf\xC3\xA9");
    // Bytes that are not UTF-8 are 8-bit text.
    title.mAddData(tTitleData::WRITER, "Fran\xE7ois");
    // 0xE7 is not valid UTF-8 on its own, so it is read as an 8-bit character and comes back as
    // the two UTF-8 bytes C3 A7.
    EXPECT_EQ(U(title.mGetData(tTitleData::WRITER)), "Fran\xC3\xA7ois");
    // An attribute number with no data reads back as empty.
    EXPECT_EQ(U(title.mGetData(tTitleData::eTitleAttribute(17))), "");

    // Creators without a row: each display form once.
    title.mAddData(tTitleData::ARTIST, "|Ann|Bo|");
    // Both inputs have the display form "Ann; Bo", so the second add adds no new entry.
    title.mAddData(tTitleData::ARTIST, "Ann|Bo");
    std::vector<tString> artists;
    title.mGetArtists(artists);
    EXPECT_EQ(Us(artists), (std::vector<std::string>{"Ann; Bo"}));

    title.mAddData(tTitleData::LOCAL_PATH, "/comics/x.ZIP");
    // The kind follows LOCAL_PATH's extension without regard to case, so ".ZIP" counts as zip.
    EXPECT_EQ(title.mGetTitleType(), tTitleData::kTitleTypeZIP);

    tTitleData copy;
    copy.mCopyTitleData(&title);
    // Copying from null or from itself leaves the copy as it was; the loop then checks every
    // attribute against the source.
    copy.mCopyTitleData(nullptr);
    copy.mCopyTitleData(&copy);
    for (int i = 0; i < tTitleData::kTitleAttributeCount; ++i)
        EXPECT_EQ(U(copy.mGetData(tTitleData::eTitleAttribute(i))),
                  U(title.mGetData(tTitleData::eTitleAttribute(i))))
            << i;
}

TEST(TitleKinds, ExtensionsIgnoreCaseAndOnlyTheFourAreKnown)
{
    const struct
    {
        const char* fPath;
        tTitleData::eTitleType fType;
    } cases[] = {
        {"/c/a.cbz", tTitleData::kTitleTypeCBZ},
        {"/c/a.CBZ", tTitleData::kTitleTypeCBZ},
        {"/c/a.Cbr", tTitleData::kTitleTypeCBR},
        {"/c/a.zip", tTitleData::kTitleTypeZIP},
        {"/c/a.kvdi", tTitleData::kTitleTypeStoreBook},
        {"/c/a.cbzip", tTitleData::kTitleTypeUnknown},
        {"/c/noextension", tTitleData::kTitleTypeUnknown},
        {"/c/a.rar", tTitleData::kTitleTypeUnknown},
        {"/c.cbz/a", tTitleData::kTitleTypeUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tTitleData::mExternalFileType(T(c.fPath)), c.fType) << c.fPath;
    EXPECT_EQ(U(tTitleData::mExternalFileTypeString(tTitleData::kTitleTypeCBR)), "cbr");
    // An unknown kind has an empty extension string.
    EXPECT_EQ(U(tTitleData::mExternalFileTypeString(tTitleData::kTitleTypeUnknown)), "");

    // kTitleTypeFromPath takes the kind from the path's extension and the title from the file name
    // without its extension.
    const tTitleData file(T("/home/me/comics/My Comic.cbr"), tTitleData::kTitleTypeFromPath);
    EXPECT_EQ(file.mGetTitleType(), tTitleData::kTitleTypeCBR);
    EXPECT_EQ(U(file.mGetData(tTitleData::Comic_Title)), "My Comic");
    EXPECT_EQ(U(file.mGetData(tTitleData::LOCAL_PATH)), "/home/me/comics/My Comic.cbr");
    EXPECT_EQ(tTitleData::mGetTitleState(&file), tTitleData::kTitlePresent);
    // A kind given explicitly wins over what the path's extension would say.
    const tTitleData given(T("/x/a.cbz"), tTitleData::kTitleTypeStoreBook);
    EXPECT_EQ(given.mGetTitleType(), tTitleData::kTitleTypeStoreBook);
    tTitleData none;
    EXPECT_EQ(none.mGetTitleType(), tTitleData::kTitleTypeUnknown);
    // A record without a path is missing; a null pointer is its own state.
    EXPECT_EQ(tTitleData::mGetTitleState(&none), tTitleData::kTitleMissing);
    EXPECT_EQ(tTitleData::mGetTitleState(nullptr), tTitleData::kNoTitle);
}

TEST_F(tTitleDataTest, ABoundRecordReadsEachColumnOnceAndTriesAFailedReadAgain)
{
    const long long id = mRow("Comic_Title, PUBLISHER, LOCAL_PATH, GENRE, ASSOCIATION",
                              "'Night &amp; Day', 'Pale', '/c/x.CBR', '|Horror|Drama|', 'Bats'");
    tTitleData title;
    title.mAddData(tTitleData::PUBLISHER, "Given");
    // Binding supplies the path, genres and association directly, which is why type, genres and
    // associations are right before any column is read; the final true sets the wish-list flag.
    title.mAddDatabaseID(kLibraryKind, id, T("/c/x.CBR"), T("|Horror|Drama|"), T("Bats"), T(""),
                         true);
    EXPECT_TRUE(title.mHasDatabaseID());
    EXPECT_TRUE(title.mIsInWishlist());
    EXPECT_EQ(title.mGetTitleType(), tTitleData::kTitleTypeCBR);
    std::vector<tString> items;
    title.mGetGenres(items);
    EXPECT_EQ(Us(items), (std::vector<std::string>{"Horror", "Drama"}));
    title.mGetAssociations(items);
    EXPECT_EQ(Us(items), (std::vector<std::string>{"Bats"}));
    title.mGetAssociationIcons(items);
    EXPECT_TRUE(items.empty());

    // Each column is read from the row on its first request and then kept. The title was asked for
    // before the UPDATE, so it stays; PUBLISHER was first asked for after it, so the row's later
    // value replaces "Given".
    EXPECT_EQ(U(title.mGetData(tTitleData::Comic_Title)), "Night & Day");
    // Read once: a later change of the row is not seen.
    mSql("UPDATE LibraryTable SET Comic_Title='Changed', PUBLISHER='Read late' WHERE UNIQUE_ID=" +
         std::to_string(id) + ";");
    EXPECT_EQ(U(title.mGetData(tTitleData::Comic_Title)), "Night & Day");
    EXPECT_EQ(U(title.mGetData(tTitleData::PUBLISHER)), "Read late");
    // A NULL column reads as empty, and counts as read.
    EXPECT_EQ(U(title.mGetData(tTitleData::ISSUE_Num)), "");

    // No row yet: the stored value, and the next request reads again.
    tTitleData early;
    early.mAddData(tTitleData::Comic_Title, "Before");
    // Id plus 100 names a row that does not exist yet, so the read fails, the stored value is used
    // and the column is not marked as read.
    early.mAddDatabaseID(kLibraryKind, id + 100, T(""), T(""), T(""), T(""), false);
    EXPECT_EQ(U(early.mGetData(tTitleData::Comic_Title)), "Before");
    mSql("INSERT INTO LibraryTable (UNIQUE_ID, Comic_Title) VALUES (" + std::to_string(id + 100) +
         ", 'After');");
    EXPECT_EQ(U(early.mGetData(tTitleData::Comic_Title)), "After");
}

TEST_F(tTitleDataTest, TheWishListFlagIsWrittenOnlyWhenItChanges)
{
    const long long id = mRow("Comic_Title", "'Wished'");
    tTitleData title;
    title.mAddDatabaseID(kLibraryKind, id, T(""), T(""), T(""), T(""), false);
    const std::string read =
        "SELECT USER_FAVORITE FROM LibraryTable WHERE UNIQUE_ID=" + std::to_string(id) + ";";
    title.mSetIsInWishlist(true);
    EXPECT_EQ(mValue(mFileOf(kLibraryKind), read), "1");
    // Set back behind its back: a second true writes nothing.
    mSql("UPDATE LibraryTable SET USER_FAVORITE=0;");
    title.mSetIsInWishlist(true);
    EXPECT_EQ(mValue(mFileOf(kLibraryKind), read), "0");
    title.mSetIsInWishlist(false);
    mSql("UPDATE LibraryTable SET USER_FAVORITE=1;");
    title.mSetIsInWishlist(false);
    EXPECT_EQ(mValue(mFileOf(kLibraryKind), read), "1");
    // Without a row nothing is written.
    tTitleData unbound;
    // An unbound record keeps the flag in memory only.
    unbound.mSetIsInWishlist(true);
    EXPECT_TRUE(unbound.mIsInWishlist());
}

TEST_F(tTitleDataTest, CreatorsOfARowAreItsColumnSplitAtBars)
{
    const struct
    {
        const char* fColumn;
        std::vector<std::string> fItems;
    } rows[] = {
        {"||", {}},
        {"a", {"a"}},
        {"a|b", {"a", "b"}},
        {"|a|b|", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"", {}},
        {"Tom &amp; Jerry|Bo", {"Tom & Jerry", "Bo"}},
    };
    for (const auto& row : rows)
    {
        const long long id = mRow("Comic_Title, ARTIST, WRITER",
                                  std::string("'t', '") + row.fColumn + "', '" + row.fColumn + "'");
        tTitleData title;
        title.mAddData(tTitleData::ARTIST, "own");
        title.mAddDatabaseID(kLibraryKind, id, T(""), T(""), T(""), T(""), false);
        std::vector<tString> artists, writers;
        title.mGetArtists(artists);
        title.mGetWriters(writers);
        EXPECT_EQ(Us(artists), row.fItems) << row.fColumn;
        EXPECT_EQ(Us(writers), row.fItems) << row.fColumn;
    }
    // A row that cannot be read: the record's own list.
    tTitleData title;
    title.mAddData(tTitleData::ARTIST, "a|b");
    // No row has this id, so the read fails and the record's own list is returned in display form,
    // "a; b".
    title.mAddDatabaseID(kLibraryKind, 999999, T(""), T(""), T(""), T(""), false);
    std::vector<tString> artists;
    title.mGetArtists(artists);
    EXPECT_EQ(Us(artists), (std::vector<std::string>{"a; b"}));
}

TEST_F(tTitleDataTest, CoverPathsLocalAndRemoteAndBookIdsThatNameNoFolder)
{
    tTitleData title;
    tString path;
    // No library yet: no local path.
    title.mAddData(tTitleData::Cover_Name, "Supported Files/c.png");
    // A local cover path needs a library; once one exists, the path is the library's Comics folder
    // under Documents joined with Cover_Name.
    EXPECT_FALSE(title.mGetCoverImagePath(true, path));
    gKvdGlobals.mCreateLibrary();
    EXPECT_TRUE(title.mGetCoverImagePath(true, path));
    EXPECT_EQ(U(path), mDocuments() + "/PageVale/Comics/Supported Files/c.png");
    tTitleData nameless;
    // With no cover name the call fails and clears the path left by the previous call.
    EXPECT_FALSE(nameless.mGetCoverImagePath(true, path));
    EXPECT_EQ(U(path), "");

    const std::string cache = fFolder.mPathOf("cache") + "/PageVale";
    // Remote covers live at cache/PageVale/<first three characters>/<id>/000/Cover.jpg; "ab",
    // which is shorter than three, uses all of itself. Ids that are empty, are dot names, or hold
    // a slash or backslash give no path.
    const struct
    {
        const char* fId;
        std::string fPath;
    } ids[] = {
        {"ABCDEF", cache + "/ABC/ABCDEF/000/Cover.jpg"},
        {"ab", cache + "/ab/ab/000/Cover.jpg"},
        {"../x", ""},
        {"..", ""},
        {"a/b", ""},
        {"a\\b", ""},
        {".", ""},
        {"", ""},
    };
    for (const auto& id : ids)
    {
        tTitleData remote;
        remote.mAddData(tTitleData::BOOK_PAGEVALE_ID, id.fId);
        EXPECT_EQ(remote.mGetCoverImagePath(false, path), !id.fPath.empty()) << id.fId;
        EXPECT_EQ(U(path), id.fPath) << id.fId;
    }
    // No cache folder: its place is a file.
    fFolder.mWriteFile("cache-file", "x");
    // XDG_CACHE_HOME now names a file, so no cache folder can exist there and the call fails;
    // stderr is captured and discarded around it.
    fEnvironment.mSet("XDG_CACHE_HOME", fFolder.mPathOf("cache-file"));
    tTitleData remote;
    remote.mAddData(tTitleData::BOOK_PAGEVALE_ID, "ABCDEF");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(remote.mGetCoverImagePath(false, path));
    testing::internal::GetCapturedStderr();
}

TEST_F(tTitleDataTest, CoverStatesFollowTheLoads)
{
    tUITestGraphicsInterface& graphics = *tUITestEnvironment::mGetGraphics();
    gKvdGlobals.mCreateLibrary();
    const std::string cover = mDocuments() + "/PageVale/Comics/Supported Files/c.png";
    fFolder.mWriteFile("Documents/PageVale/Comics/Supported Files/c.png",
                       ComicTest::PngPage(10, 16));
    // Tells the test graphics the size of the bitmap at this path.
    graphics.mSetBitmapSize(T(cover), 10, 16);

    // State before, the file there, → result, state after, a bitmap kept.
    const struct
    {
        int32_t fBefore;
        bool fFile;
        bool fLoaded;
        int32_t fAfter;
    } rows[] = {
        {tTitleData::kCoverNotTried, true, true, tTitleData::kCoverLoaded},
        {tTitleData::kCoverNotTried, false, false, tTitleData::kCoverMissing},
        {tTitleData::kCoverLoaded, false, false, tTitleData::kCoverLoaded},
        {tTitleData::kCoverMissing, true, true, tTitleData::kCoverLoaded},
        {tTitleData::kCoverFailed, false, false, tTitleData::kCoverFailed},
        {tTitleData::kCoverFailed, true, true, tTitleData::kCoverLoaded},
        {tTitleData::kCoverRequested, true, false, tTitleData::kCoverRequested},
    };
    for (const auto& row : rows)
    {
        // Each row first puts the file in place or removes it, so rows do not depend on one
        // another.
        if (row.fFile)
            fFolder.mWriteFile("Documents/PageVale/Comics/Supported Files/c.png",
                               ComicTest::PngPage(10, 16));
        else
            std::filesystem::remove(cover);
        tTitleData title;
        title.mAddData(tTitleData::Cover_Name, "Supported Files/c.png");
        title.mSetCoverState(row.fBefore);
        EXPECT_EQ(title.mLoadCoverImage(true), row.fLoaded) << row.fBefore;
        EXPECT_EQ(title.mGetCoverState(), row.fAfter) << row.fBefore;
        EXPECT_EQ(title.mGetCoverImage(true) != nullptr, row.fLoaded) << row.fBefore;
    }

    // A failed load in state 1 drops the bitmap; the next request tries again.
    tTitleData title;
    title.mAddData(tTitleData::Cover_Name, "Supported Files/c.png");
    fFolder.mWriteFile("Documents/PageVale/Comics/Supported Files/c.png",
                       ComicTest::PngPage(10, 16));
    ASSERT_NE(title.mGetCoverImage(true), nullptr);
    std::filesystem::remove(cover);
    // The reload fails with the file gone and drops the bitmap, but the state stays Loaded;
    // mGetCoverImage then loads again once the file has returned.
    EXPECT_FALSE(title.mLoadCoverImage(true));
    EXPECT_EQ(title.mGetCoverState(), tTitleData::kCoverLoaded);
    fFolder.mWriteFile("Documents/PageVale/Comics/Supported Files/c.png",
                       ComicTest::PngPage(10, 16));
    EXPECT_NE(title.mGetCoverImage(true), nullptr);
    // Requested: nothing loads, the bitmap stays.
    const tUIBitmapData* kept = title.mGetCoverImage(true);
    title.mSetCoverState(tTitleData::kCoverRequested);
    EXPECT_FALSE(title.mLoadCoverImage(true));
    EXPECT_EQ(title.mGetCoverImage(true), kept);
}

// The preview folder is cache/PageVale/<first three characters>/<id>, so "P-1000" uses "P-1". The
// first check after the zip appears expands it and removes the archive, and a member named with
// "../" ends up nowhere above the folder.
TEST_F(tTitleDataTest, PreviewsAreExpandedFromTheirArchiveOnce)
{
    tUITestGraphicsInterface& graphics = *tUITestEnvironment::mGetGraphics();
    const std::string folder = fFolder.mPathOf("cache") + "/PageVale/P-1/P-1000";
    tTitleData title;
    title.mAddData(tTitleData::BOOK_PAGEVALE_ID, "P-1000");
    EXPECT_FALSE(title.mPreviewImagesExist());
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteZip(folder + "/P-1000_Previews.zip",
                         {ZipMember("P-1000_01.jpg", ComicTest::JpegPage(8, 8)),
                          ZipMember("P-1000_02.jpg", ComicTest::JpegPage(8, 8)),
                          ZipMember("../escaped.jpg", ComicTest::JpegPage(8, 8))}));
    EXPECT_TRUE(title.mPreviewImagesExist());
    EXPECT_FALSE(std::filesystem::exists(folder + "/P-1000_Previews.zip"));
    EXPECT_FALSE(std::filesystem::exists(fFolder.mPathOf("cache") + "/PageVale/P-1/escaped.jpg"));
    graphics.mSetBitmapSize(T(folder + "/P-1000_02.jpg"), 8, 8);
    // Preview n is read from <id>_0n.jpg; the caller owns the bitmap, and number 3 has no file, so
    // it gives null.
    std::unique_ptr<tUIBitmapData> second(title.mGetPreviewImage(2));
    EXPECT_NE(second, nullptr);
    std::unique_ptr<tUIBitmapData> third(title.mGetPreviewImage(3));
    EXPECT_EQ(third, nullptr);
    // Still true once the archive is gone, because the expanded images remain.
    EXPECT_TRUE(title.mPreviewImagesExist());
}

TEST_F(tTitleDataTest, TheTitleElementHoldsTheNonEmptyAttributesEscaped)
{
    tTitleData title;
    // The record stores the decoded "Tom & Jerry"; the element escapes it to "&amp;" and the
    // printer escapes that text again, giving "&amp;amp;". "<" and ">" take the same two steps,
    // UTF-8 passes through unchanged, and attributes with no value get no element.
    title.mAddData(tTitleData::Comic_Title, "Tom &amp; Jerry");
    title.mAddData(tTitleData::PUBLISHER, "Caf\xC3\xA9 <Press>");
    title.mAddData(tTitleData::BOOK_PAGEVALE_ID, "B-1");
    std::unique_ptr<TiXmlElement> element(title.mConvertToTinyXMLElement());
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    element->Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()),
              "<Title><Comic_Title>Tom &amp;amp; Jerry</Comic_Title>"
              "<PUBLISHER>Caf\xC3\xA9 &amp;lt;Press&amp;gt;</PUBLISHER>"
              "<BOOK_PAGEVALE_ID>B-1</BOOK_PAGEVALE_ID></Title>");
}
