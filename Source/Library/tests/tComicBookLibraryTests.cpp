// The catalogue on folders the tests write: the library folder and its alert,
// the import walk (levels, capitals, hidden folders, links in a circle, empty
// and unreadable folders, duplicates within and across runs), the import
// report, the rows of imported files with their bindings on the main thread,
// store books with their rows, and the catalogue as title XML.

#include "tLibraryTestSupport.h"

#include "Source/ComicBook/tests/support/tStoreBookWriter.h"
#include "SystemInterface/Settings/tStringManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace
{

// Gives the LOCAL_PATH of each title in the order given.
std::vector<std::string> PathsOf(const std::vector<tTitleData*>& titles)
{
    std::vector<std::string> paths;
    for (const tTitleData* title : titles)
        paths.push_back(U(title->mGetData(tTitleData::LOCAL_PATH)));
    return paths;
}

// The cover file name the library derives for a path, with .jpg used when no extension is given.
std::string CoverNameOf(const std::string& path, const char* extension = ".jpg")
{
    return U(tComicBookLibrary::mCoverFileName(T(path), T(extension)));
}

class tCatalogueTest : public tLibraryTest
{
protected:
    // A fresh copy of the library's supported-file list at the moment of the call.
    std::vector<tTitleData*> mFiles()
    {
        std::vector<tTitleData*> files;
        fLibrary->mCopySupportedFiles(files);
        return files;
    }
    std::vector<tString> mTs(const std::vector<std::string>& paths)
    {
        std::vector<tString> out;
        for (const std::string& path : paths)
            out.push_back(T(path));
        return out;
    }
    // Starts both counts at -1 so that a report which leaves them unset is visible, and checks
    // whether a report was due.
    std::pair<long, long> mReport(bool expected = true)
    {
        long imported = -1, duplicates = -1;
        EXPECT_EQ(fLibrary->mImportReport(imported, duplicates), expected);
        return {imported, duplicates};
    }
    // A file that only needs its name (no cover is made of it).
    std::string mFile(const std::string& relative)
    {
        // Writes the placeholder text under disk/ and returns the file's full path.
        fFolder.mWriteFile("disk/" + relative, "not a comic");
        return fFolder.mPathOf("disk/" + relative);
    }
};

} // namespace

TEST_F(tCatalogueTest, TheLibraryFolderIsMadeAndAFolderThatCannotBeMadeIsAlerted)
{
    tComicBookLibrary& library = mMakeLibrary();
    EXPECT_EQ(U(library.mGetContentsFolder()), mContents());
    EXPECT_EQ(U(library.mGetSupportedFilesFolder()), mCovers() + "/");
    EXPECT_EQ(U(library.mGetCatalogueFile()), mCovers() + "/Supported Files.xml");
    EXPECT_TRUE(std::filesystem::is_directory(mCovers()));
    EXPECT_TRUE(fBackend.mGetMessageBoxes().empty());

    // The string table's text, as a format only when its one conversion is %s.
    fFolder.mWriteFile("blocked", "a file where a folder would be");
    // "blocked" is a file, so the library's folder below it cannot be made; this path is what the
    // alert shows.
    const std::string folder = fFolder.mPathOf("blocked") + "/Comics/Supported Files/";
    const struct
    {
        const char* fText;
        std::string fShown;
    } rows[] = {
        {"Cannot make %s now.", "Cannot make " + folder + " now."},
        {"100%% sure: %s", "100% sure: " + folder},
        {"%d folders", "%d folders"},
        {"%s or %s", "%s or %s"},
        {"%5s wide", "%5s wide"},
        {"At the end %", "At the end %"},
        {nullptr, folder},
    };
    for (const auto& row : rows)
    {
        gStringManager.mClearStrings();
        if (row.fText != nullptr)
        {
            const std::string line = std::string("UnableToCreatePathStr=") + row.fText + "\n";
            // The strings file is written as UTF-16 with a byte-order mark, each ASCII byte
            // widened to one unit, in the host's byte order.
            std::u16string units = u"\xFEFF";
            units.append(line.begin(), line.end());
            fFolder.mWriteFile(
                "Strings.txt",
                std::string(reinterpret_cast<const char*>(units.data()), units.size() * 2));
            ASSERT_TRUE(gStringManager.mLoadStrings(T(fFolder.mPathOf("Strings.txt"))));
        }
        const size_t before = fBackend.mGetMessageBoxes().size();
        // Each construction of a library on the blocked folder must add exactly one alert.
        tComicBookLibrary blocked(T(fFolder.mPathOf("blocked")));
        const auto boxes = fBackend.mGetMessageBoxes();
        // The row's text, or "none" for the row without a strings file, is shown if the alert
        // count is wrong.
        ASSERT_EQ(boxes.size(), before + 1) << (row.fText ? row.fText : "none");
        EXPECT_EQ(boxes.back().fMessage, row.fShown);
        // It works on: files import, though no cover can be written.
        blocked.mImportFoldersAndFiles({T(mFile("still.cbz"))});
        std::vector<tTitleData*> files;
        blocked.mCopySupportedFiles(files);
        EXPECT_EQ(files.size(), 1u);
    }
    gStringManager.mClearStrings();
}

TEST_F(tCatalogueTest, AMenuImportWalksEveryLevelButHiddenOnesAndTakesTheThreeKinds)
{
    mMakeLibrary();
    const std::string menu = fFolder.mPathOf("disk/menu");
    // Only cbz, cbr and zip files are taken, whatever their case; rar, kvdi and txt files, names
    // starting with a dot and anything inside a dot folder are skipped.
    for (const char* name : {"a.cbz", "B.CBZ", "c.cbr", "d.rar", "e.kvdi", ".x/f.zip",
                             ".hidden.cbz", "sub/deeper/g.Zip", "notes.txt"})
        mFile("menu/" + std::string(name));
    std::filesystem::create_directories(menu + "/empty");
    mFile("menu/locked/h.cbz");
    // With no permissions, "locked" can be read only by root, so h is expected only then.
    std::filesystem::permissions(menu + "/locked", std::filesystem::perms::none);
    // A link back up the tree, and one to a sub-folder already walked.
    std::filesystem::create_directory_symlink(menu, menu + "/loop");
    std::filesystem::create_directory_symlink(menu + "/sub", menu + "/again");

    fLibrary->mImportFolder(T(menu));
    // Only the root reads a folder closed to everyone. The folder behind the
    // second link is walked once, by whichever name the listing gives first.
    const bool root = ::geteuid() == 0;
    std::vector<std::string> expected = {"B", "a", "c", "g"};
    if (root)
        expected.push_back("h");
    std::vector<std::string> names;
    for (const tTitleData* title : mFiles())
    {
        const std::string path = U(title->mGetData(tTitleData::LOCAL_PATH));
        names.push_back(U(title->mGetData(tTitleData::Comic_Title)));
        EXPECT_EQ(path.find("/loop/"), std::string::npos) << path;
        EXPECT_EQ(U(title->mGetData(tTitleData::Cover_Name)),
                  "Supported Files/" + CoverNameOf(path))
            << path;
        EXPECT_EQ(tTitleData::mGetTitleState(title), tTitleData::kTitlePresent);
        EXPECT_FALSE(title->mHasDatabaseID());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, expected);
    // The first walk reports every file it took and no duplicates.
    EXPECT_EQ(mReport(), std::make_pair(long(expected.size()), 0L));

    // Again: every one a duplicate. A folder that is not there, or empty: 0, 0.
    fLibrary->mImportFolder(T(menu));
    EXPECT_EQ(mReport(), std::make_pair(0L, long(expected.size())));
    fLibrary->mImportFolder(T(fFolder.mPathOf("disk/not there")));
    EXPECT_EQ(mReport(), std::make_pair(0L, 0L));
    fLibrary->mImportFolder(T(menu + "/empty"));
    EXPECT_EQ(mReport(), std::make_pair(0L, 0L));
    // The previous call already took the report, so none is due and the counts are left at zero.
    EXPECT_EQ(mReport(false), std::make_pair(0L, 0L));
    // Permissions are restored so the folder and the file under it can be reached again.
    std::filesystem::permissions(menu + "/locked", std::filesystem::perms::owner_all);
}

// x given twice counts as one duplicate, and z, already taken through its folder, counts as a
// second; notes.txt and the missing file count as neither.
TEST_F(tCatalogueTest, ADropCountsItsDuplicatesAndIsReportedOnItsOwn)
{
    mMakeLibrary();
    const std::string x = mFile("x.cbz");
    const std::string y = mFile("dropped/y.cbr");
    const std::string z = mFile("dropped/inner/z.zip");
    fLibrary->mImportFoldersAndFiles(
        mTs({x, x, fFolder.mPathOf("disk/dropped"), z, mFile("notes.txt"),
             fFolder.mPathOf("disk/missing.cbz")}));
    std::vector<std::string> paths = PathsOf(mFiles());
    ASSERT_EQ(paths.size(), 3u);
    // The first file given is the first in the list.
    EXPECT_EQ(paths[0], x);
    std::sort(paths.begin(), paths.end());
    // Sorted, the inner folder's z comes before y and both before x.
    EXPECT_EQ(paths, (std::vector<std::string>{z, y, x}));
    // Reported once, by itself...
    EXPECT_EQ(mReport(), std::make_pair(3L, 2L));
    EXPECT_EQ(mReport(false), std::make_pair(0L, 0L));
    // ...so the next menu import tells only its own.
    fLibrary->mImportFolder(T(fFolder.mPathOf("disk/dropped/inner")));
    // z was imported by the drop, so this import reports it as its only duplicate.
    EXPECT_EQ(mReport(), std::make_pair(0L, 1L));
}

TEST_F(tCatalogueTest, RowsAreWrittenOnceFromAWorkerAndBoundOnTheMainThread)
{
    mMakeLibrary();
    gKvdGlobals.mGetDatabase(kLibraryKind);
    // More than two transactions' worth, and names that look like XML.
    std::set<std::string> paths;
    for (int i = 0; i < 130; ++i)
        paths.insert(mFile("many/comic " + std::to_string(i) + ".cbz"));
    // The literal "&amp;" in this file name checks escaping of a name that already looks escaped.
    paths.insert(mFile("many/Tom &amp; Jerry's <best>.cbz"));

    bool writtenOnWorker = false;
    size_t boundOnWorker = 0;
    std::thread worker(
        [&]
        {
            // The import and export both run on the worker; no title gets a database ID there.
            fLibrary->mImportFolder(T(fFolder.mPathOf("disk/many")));
            writtenOnWorker = fLibrary->mExportSupportedFilesData();
            std::vector<tTitleData*> files;
            fLibrary->mCopySupportedFiles(files);
            for (const tTitleData* file : files)
                boundOnWorker += file->mHasDatabaseID() ? 1 : 0;
        });
    worker.join();
    EXPECT_TRUE(writtenOnWorker);
    // IDs are only seen after the join, when the list is read on this thread.
    EXPECT_EQ(boundOnWorker, 0u);
    const std::vector<tTitleData*> files = mFiles();
    ASSERT_EQ(files.size(), paths.size());
    for (const tTitleData* file : files)
        EXPECT_TRUE(file->mHasDatabaseID()) << U(file->mGetData(tTitleData::LOCAL_PATH));

    // A second export writes nothing more.
    EXPECT_TRUE(fLibrary->mExportSupportedFilesData());
    const tRows rows = mLibraryRows("UNIQUE_ID, LOCAL_PATH, NON_KVD_FILE");
    ASSERT_EQ(rows.size(), paths.size());
    std::set<std::string> stored;
    for (const auto& row : rows)
    {
        // NON_KVD_FILE is 1 for every imported file.
        EXPECT_EQ(row[2], "1");
        stored.insert(row[1]);
    }
    // Held in XML-compliant form.
    EXPECT_EQ(
        stored.count(fFolder.mPathOf("disk/many/Tom &amp;amp; Jerry&apos;s &lt;best&gt;.cbz")), 1u);
    EXPECT_EQ(stored.size(), paths.size());

    // The rows read back as the names were.
    for (const tTitleData* file : files)
    {
        const std::string path = U(file->mGetData(tTitleData::LOCAL_PATH));
        EXPECT_EQ(paths.count(path), 1u) << path;
        EXPECT_EQ(U(file->mGetData(tTitleData::Cover_Name)),
                  "Supported Files/" + CoverNameOf(path));
        // The title is the file name without its extension.
        EXPECT_EQ(U(file->mGetData(tTitleData::Comic_Title)),
                  std::filesystem::path(path).stem().string());
    }

    // Another run: loaded with their rows, each a duplicate when imported again.
    mMakeLibrary();
    EXPECT_TRUE(fLibrary->mLoadLibrary());
    EXPECT_TRUE(fLibrary->mLoadSupportedFiles());
    ASSERT_EQ(mFiles().size(), paths.size());
    for (const tTitleData* file : mFiles())
    {
        EXPECT_TRUE(file->mHasDatabaseID());
        EXPECT_EQ(tTitleData::mGetTitleState(file), tTitleData::kTitlePresent);
        EXPECT_EQ(paths.count(U(file->mGetData(tTitleData::LOCAL_PATH))), 1u);
    }
    fLibrary->mImportFolder(T(fFolder.mPathOf("disk/many")));
    EXPECT_EQ(mReport(), std::make_pair(0L, long(paths.size())));
    EXPECT_TRUE(fLibrary->mExportSupportedFilesData());
    // Importing again and exporting adds no rows.
    EXPECT_EQ(mLibraryRows("UNIQUE_ID").size(), paths.size());
}

TEST_F(tCatalogueTest, AFailedInsertIsWrittenByTheNextExport)
{
    mMakeLibrary();
    gKvdGlobals.mGetDatabase(kLibraryKind);
    // The trigger aborts the insert of any path containing "bad", so only that file's row fails.
    mRun(mFileOf(kLibraryKind),
         "CREATE TRIGGER Refuse BEFORE INSERT ON LibraryTable WHEN NEW.LOCAL_PATH LIKE '%bad%' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::string good = mFile("good.cbz");
    const std::string bad = mFile("bad.cbz");
    fLibrary->mImportFoldersAndFiles(mTs({good, bad}));
    // The export's error output is captured to keep it out of the test log.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(fLibrary->mExportSupportedFilesData());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mLibraryRows("LOCAL_PATH"), (tRows{{good}}));
    EXPECT_TRUE(mFiles()[0]->mHasDatabaseID());
    // The refused file keeps no database ID, so the next export tries it again.
    EXPECT_FALSE(mFiles()[1]->mHasDatabaseID());

    mRun(mFileOf(kLibraryKind), "DROP TRIGGER Refuse;");
    EXPECT_TRUE(fLibrary->mExportSupportedFilesData());
    // A second export after the successful one writes no duplicate row.
    EXPECT_TRUE(fLibrary->mExportSupportedFilesData());
    EXPECT_EQ(mLibraryRows("LOCAL_PATH"), (tRows{{good}, {bad}}));
    EXPECT_TRUE(mFiles()[1]->mHasDatabaseID());
}

TEST_F(tCatalogueTest, StoreBooksLoadSortedWithTheirLocalCopiesAndStacks)
{
    gKvdGlobals.mGetDatabase(kLibraryKind);
    const std::string imported = mFile("mine.cbz");
    // Four store-book rows and two imported-file rows are written straight into the table; only
    // three of the store books get files on disk.
    mRun(mFileOf(kLibraryKind),
         "INSERT INTO LibraryTable (Comic_Title, LOCAL_PATH, Cover_Name, NON_KVD_FILE, GENRE, "
         "USER_FAVORITE) VALUES "
         "('Hero', 'Hero/Hero 2', 'Hero/Cover2.jpg', 0, 'Action|Drama', 1),"
         "('The Apex', 'Apex/Apex 1', 'Apex/Cover.jpg', 0, NULL, 0),"
         "('Hero', 'Hero/Hero 1', 'Hero/Cover1.jpg', 0, NULL, 0),"
         "('hero', 'Lower/hero 1', NULL, 0, NULL, 0),"
         "('mine', '" +
             imported +
             "', 'Supported Files/mine.jpg', 1, NULL, 0),"
             "('gone', '" +
             fFolder.mPathOf("disk/gone.cbz") + "', NULL, 1, NULL, 0);");
    for (const auto& [folder, name] : std::vector<std::pair<std::string, std::string>>{
             {"Hero", "Hero 2"}, {"Hero", "Hero 1"}, {"Apex", "Apex 1"}})
    {
        StoreBook::tBookData book;
        book.fIndexName = name + ".kvdi";
        book.fTexts = {{"LXI", name}, {"BKN", name}};
        book.fChapters.push_back(StoreBook::PlainChapter("chapter1.kvd", 2));
        ASSERT_FALSE(StoreBook::WriteStoreBook(mContents() + "/" + folder, book).empty());
    }

    tComicBookLibrary& library = mMakeLibrary();
    EXPECT_TRUE(library.mLoadLibrary());
    EXPECT_TRUE(library.mVerifyLocalCopies());
    EXPECT_TRUE(library.mLoadSupportedFiles());
    const std::vector<tTitleData*>& books = library.mGetLibraryContents();
    // Imported files are not counted in the contents; the order expected puts "The Apex" first,
    // keeps the two Hero rows in the order they were inserted, and puts lower-case "hero" last.
    ASSERT_EQ(books.size(), 4u);
    EXPECT_EQ(PathsOf(books), (std::vector<std::string>{"Apex/Apex 1", "Hero/Hero 2", "Hero/Hero 1",
                                                        "Lower/hero 1"}));
    // "Lower/hero 1" has no book on disk, so only it is not present.
    const std::vector<bool> present = {true, true, true, false};
    for (size_t i = 0; i < books.size(); ++i)
    {
        EXPECT_EQ(books[i]->mGetTitleType(), tTitleData::kTitleTypeStoreBook) << i;
        EXPECT_EQ(tTitleData::mGetTitleState(books[i]) == tTitleData::kTitlePresent, present[i])
            << i;
        EXPECT_TRUE(books[i]->mHasDatabaseID());
    }
    EXPECT_EQ(U(books[1]->mGetData(tTitleData::Cover_Name)), "Hero/Cover2.jpg");
    // USER_FAVORITE 1 puts this book in the wishlist, and its GENRE "Action|Drama" gives two
    // genres.
    EXPECT_TRUE(books[1]->mIsInWishlist());
    std::vector<tString> genres;
    books[1]->mGetGenres(genres);
    EXPECT_EQ(genres.size(), 2u);

    // Paths: a store book's index, an imported file's own; none for a missing one.
    tString path = T("unchanged");
    // A missing book and a null title both leave the path as it was.
    library.mGetPathToLocalComicBook(books[3], path);
    library.mGetPathToLocalComicBook(nullptr, path);
    EXPECT_EQ(U(path), "unchanged");
    library.mGetPathToLocalComicBook(books[1], path);
    EXPECT_EQ(U(path), mContents() + "/Hero/Hero 2.kvdi");
    eChapterLoadStatus status;
    // Opening the book shows the path reaches a real store book.
    std::unique_ptr<tComicBook> book(tComicBook::mOpenComicBook(path, status));
    ASSERT_NE(book, nullptr);
    book->mDoneReading();
    std::vector<tTitleData*> files;
    library.mCopySupportedFiles(files);
    ASSERT_EQ(files.size(), 2u);
    library.mGetPathToLocalComicBook(files[0], path);
    EXPECT_EQ(U(path), imported);
    // "gone" points at a file that was never written, so it is missing.
    EXPECT_EQ(tTitleData::mGetTitleState(files[1]), tTitleData::kTitleMissing);

    // Stacks: the same title exactly.
    std::vector<tTitleData*> stack = {nullptr};
    library.mFindTitlesForStack(nullptr, stack);
    EXPECT_EQ(stack.size(), 1u);
    // Stacking matches the title exactly: both "Hero" books stack together, while lower-case
    // "hero" stands alone.
    library.mFindTitlesForStack(books[2], stack);
    EXPECT_EQ(stack, (std::vector<tTitleData*>{books[1], books[2]}));
    library.mFindTitlesForStack(books[3], stack);
    EXPECT_EQ(stack, (std::vector<tTitleData*>{books[3]}));

    // The shelf's read: the contents, then the supported files.
    std::vector<tTitleData*> all;
    library.mCopyTitles(all);
    std::vector<tTitleData*> expected = books;
    expected.insert(expected.end(), files.begin(), files.end());
    EXPECT_EQ(all, expected);

    // A downloaded book joins in its place, once.
    auto* downloaded = new tTitleData();
    downloaded->mAddData(tTitleData::Comic_Title, "Bat");
    library.mAddTitleToLibraryContents(downloaded);
    library.mAddTitleToLibraryContents(downloaded);
    library.mAddTitleToLibraryContents(nullptr);
    ASSERT_EQ(library.mGetLibraryContents().size(), 5u);
    EXPECT_EQ(library.mGetLibraryContents()[1], downloaded);

    // A file of the last run is a duplicate.
    library.mImportFoldersAndFiles({T(imported)});
    library.mImportFolder(T(fFolder.mPathOf("disk/none")));
    long count = 0, duplicates = 0;
    EXPECT_TRUE(library.mImportReport(count, duplicates));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(duplicates, 1);
}

TEST_F(tCatalogueTest, TheCatalogueFileHoldsTheSupportedFilesAsTitleXML)
{
    mMakeLibrary();
    // The name carries a UTF-8 é and an ampersand to check how both are written to XML.
    const std::string cafe = mFile("Caf\xC3\xA9 & co.cbz");
    const std::string plain = mFile("plain.zip");
    fLibrary->mImportFoldersAndFiles(mTs({cafe, plain}));
    ASSERT_TRUE(fLibrary->mExportSupportedFilesData());
    ASSERT_TRUE(fLibrary->mExportSupportedFilesData(fLibrary->mGetCatalogueFile()));
    std::ifstream in(U(fLibrary->mGetCatalogueFile()), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    // The stored &amp; is escaped once more in the file, so it appears as &amp;amp;.
    EXPECT_NE(text.find("<Comic_Title>Caf\xC3\xA9 &amp;amp; co</Comic_Title>"), std::string::npos)
        << text;

    // Read back by the library's parser, as store books...
    tComicBookLibrary other(T(fFolder.mPathOf("Other")));
    // Parsed as store books, each title must match its supported file in every attribute, in the
    // same order.
    EXPECT_TRUE(other.mParseAvailableTitlesData(text.c_str()));
    const std::vector<tTitleData*>& read = other.mGetLibraryContents();
    ASSERT_EQ(read.size(), 2u);
    const std::vector<tTitleData*> files = mFiles();
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(read[i]->mGetTitleType(), tTitleData::kTitleTypeStoreBook);
        for (int a = 0; a < tTitleData::kTitleAttributeCount; ++a)
            EXPECT_EQ(U(read[i]->mGetData(tTitleData::eTitleAttribute(a))),
                      U(files[i]->mGetData(tTitleData::eTitleAttribute(a))))
                << i << " " << a;
    }
    // A wrong root element, a wrong child element and null input all fail, and the two titles
    // already read stay.
    EXPECT_FALSE(other.mParseAvailableTitlesData("<Books><Title/></Books>"));
    EXPECT_FALSE(other.mParseAvailableTitlesData(nullptr));
    EXPECT_FALSE(other.mParseAvailableTitlesData("<Titles><Book/></Titles>"));
    EXPECT_EQ(other.mGetLibraryContents().size(), 2u);

    // ...and by the title XML import into the store table.
    gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseStore)
        ->mAddEntriesFromXMLData(text.c_str(), false);
    // The store table holds the text with one level of escaping taken off, giving &amp;.
    EXPECT_EQ(mRun(mFileOf(tKVDDatabaseInterface::kDatabaseStore),
                   "SELECT Comic_Title FROM StoreTable ORDER BY UNIQUE_ID;"),
              (tRows{{"Caf\xC3\xA9 &amp; co"}, {"plain"}}));

    // A file cannot be written below a path that is a file, so the export fails.
    EXPECT_FALSE(fLibrary->mExportSupportedFilesData(T(mFile("a file") + "/under/it.xml")));
}
