// Title XML imported into the store table: repeats, empty and "N/A" values,
// unknown and mixed-case names, declarations and encodings, escaping, titles
// that cannot be stored, malformed documents and a very long one.

#include "tDatabaseTestFixture.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

namespace
{

// Every import here goes into the store table's file.
constexpr tKVDDatabaseInterface::eDatabaseType kStore = tKVDDatabaseInterface::kDatabaseStore;

// This counts newline characters, so a one-line log ending in '\n' counts 1.
size_t LinesIn(const std::string& log)
{
    return size_t(std::count(log.begin(), log.end(), '\n'));
}

class tTitleXMLTest : public tDatabaseTest
{
protected:
    // Imports the document into a fresh store table and gives the log.
    std::string mImport(const std::string& xml, bool onlyIfEmpty = false)
    {
        // The store interface is made on the first import only. Later imports in the same test go
        // into the same table, as OnlyIfEmpty relies on.
        if (fStore == nullptr)
            fStore = std::make_unique<tKVDDatabaseInterface>(kStore);
        testing::internal::CaptureStderr();
        // Only what this call writes to stderr is returned. A clean import gives "".
        fStore->mAddEntriesFromXMLData(xml.c_str(), onlyIfEmpty);
        return testing::internal::GetCapturedStderr();
    }

    tRows mRows(const std::string& columns)
    {
        // Rows in UNIQUE_ID order, which is the order the titles were inserted.
        return mRun(mFileOf(kStore),
                    "SELECT " + columns + " FROM StoreTable ORDER BY UNIQUE_ID;");
    }

    std::unique_ptr<tKVDDatabaseInterface> fStore;
};

} // namespace

TEST_F(tTitleXMLTest, RepeatsAreJoinedAndEmptyOrNotAvailableValuesLeftOut)
{
    // The document mixes repeated, empty, blank and "N/A" elements, elements named in a different
    // case, an unknown element, and a title element named other than Title.
    const std::string log = mImport(
        "<?xml version=\"1.0\"?>\n<Titles>\n"
        "  <Title>\n"
        "    <Comic_Title>Night Watch</Comic_Title>\n"
        "    <GENRE>Horror</GENRE>\n"
        "    <ARTIST>N/A</ARTIST>\n"
        "    <GENRE>Drama</GENRE>\n"
        "    <PUBLISHER></PUBLISHER><WRITER>   </WRITER><PRICE>n/a</PRICE>\n"
        "  </Title>\n"
        "  <Title><Comic_Title>Second</Comic_Title><genre>Noir</genre><Genre>Pulp</Genre>"
        "<Publisher>Pale</Publisher><Unknown_Element>x</Unknown_Element></Title>\n"
        "  <Book><Comic_Title>Any sibling is a title</Comic_Title></Book>\n"
        "</Titles>\n");
    EXPECT_EQ(log, "");
    // Repeats are joined with '|', as "Horror|Drama" shows. Empty, all-blank and "N/A" values
    // become NULL. The lower-case "n/a" under PRICE is stored as given.
    EXPECT_EQ(mRows("Comic_Title, GENRE, ARTIST, PUBLISHER, WRITER, PRICE"),
              (tRows{{"Night Watch", "Horror|Drama", "<null>", "<null>", "<null>", "n/a"},
                     {"Second", "Noir|Pulp", "<null>", "Pale", "<null>", "<null>"},
                     {"Any sibling is a title", "<null>", "<null>", "<null>", "<null>",
                      "<null>"}}));
}

TEST_F(tTitleXMLTest, TitlesWithoutAValueOrTheirTitleAreSkippedAndCounted)
{
    // The first title has only empty values and the third has no Comic_Title. Both are skipped.
    const std::string log = mImport("<Titles>"
                                    "<Title><GENRE/><ARTIST></ARTIST></Title>"
                                    "<Title><Comic_Title>Kept</Comic_Title></Title>"
                                    "<Title><PUBLISHER>No title</PUBLISHER></Title>"
                                    "</Titles>");
    EXPECT_EQ(mRows("Comic_Title"), (tRows{{"Kept"}}));
    EXPECT_EQ(LinesIn(log), 1u) << log;
    // One line reports the skipped count against all titles seen, together with the file's path.
    EXPECT_NE(log.find("2 of 3 titles"), std::string::npos) << log;
    EXPECT_NE(log.find(mFileOf(kStore)), std::string::npos) << log;
}

TEST_F(tTitleXMLTest, OnlyIfEmptyLeavesATableWithRowsAlone)
{
    const std::string xml = "<Titles><Title><Comic_Title>A</Comic_Title></Title>"
                            "<Title><Comic_Title>B</Comic_Title></Title></Titles>";
    // The second import finds two rows already there and adds nothing.
    mImport(xml, true);
    mImport(xml, true);
    EXPECT_EQ(mRows("Comic_Title"), (tRows{{"A"}, {"B"}}));
    // Without it the same titles come again: there is no check for repeats.
    mImport(xml, false);
    EXPECT_EQ(mRows("Comic_Title"), (tRows{{"A"}, {"B"}, {"A"}, {"B"}}));
}

TEST_F(tTitleXMLTest, OnlyTheTitlesOutlineIsRead)
{
    const char* const documents[] = {
        "<Catalogue><Title><Comic_Title>A</Comic_Title></Title></Catalogue>",
        "<Titles><Book><Comic_Title>A</Comic_Title></Book></Titles>",
        "<Titles/>",
        "<!-- nothing -->",
    };
    for (const char* xml : documents)
    {
        SCOPED_TRACE(xml);
        // None of these documents logs anything.
        EXPECT_EQ(mImport(xml), "");
    }
    // A null document is accepted without adding a row.
    fStore->mAddEntriesFromXMLData(nullptr, false);
    EXPECT_TRUE(mRows("Comic_Title").empty());
}

TEST_F(tTitleXMLTest, TheDeclarationOrTheBytesTellHowTheTextIsRead)
{
    const struct
    {
        const char* fWhat;
        std::string fXml;
    } documents[] = {
        {"UTF-8 with a declaration without encoding",
         "<?xml version=\"1.0\"?><Titles><Title><Comic_Title>Caf\xC3\xA9 \xE2\x82\xAC"
         "</Comic_Title></Title></Titles>"},
        {"UTF-8 declared, with a byte order mark",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Titles><Title><Comic_Title>"
         "Caf\xC3\xA9 &#8364;</Comic_Title></Title></Titles>"},
        {"Latin-1 declared",
         "<?xml version='1.0' encoding='ISO-8859-1' ?><Titles><Title><Comic_Title>Caf\xE9 \xA4"
         "</Comic_Title></Title></Titles>"},
        {"8-bit bytes under a declaration without encoding",
         "<?xml version=\"1.0\"?><Titles><Title><Comic_Title>Caf\xE9 \xA4"
         "</Comic_Title></Title></Titles>"},
        {"8-bit bytes without a declaration",
         "<Titles><Title><Comic_Title>Caf\xE9 \xA4</Comic_Title></Title></Titles>"},
    };
    for (const auto& document : documents)
    {
        SCOPED_TRACE(document.fWhat);
        // Each document must import without a log line, whatever its encoding.
        EXPECT_EQ(mImport(document.fXml), "");
    }
    // The Latin-1 currency sign stands where the UTF-8 documents have the euro.
    EXPECT_EQ(mRows("Comic_Title"),
              (tRows{{"Caf\xC3\xA9 \xE2\x82\xAC"},
                     {"Caf\xC3\xA9 \xE2\x82\xAC"},
                     {"Caf\xC3\xA9 \xC2\xA4"},
                     {"Caf\xC3\xA9 \xC2\xA4"},
                     {"Caf\xC3\xA9 \xC2\xA4"}}));
}

TEST_F(tTitleXMLTest, ValuesKeepTheirCompliantFormAfterTheParsersOwnEscapes)
{
    mImport("<Titles>"
            "<Title><Comic_Title>Tom &amp;amp; Jerry&apos;s &amp;lt;1&amp;gt;</Comic_Title>"
            "<PUBLISHER>A &amp; B</PUBLISHER><WRITER>&lt;&quot;x&quot;&gt;</WRITER></Title>"
            "</Titles>");
    // Escaped twice, a value comes out in its compliant form; escaped once, as text.
    EXPECT_EQ(mRows("Comic_Title, PUBLISHER, WRITER"),
              (tRows{{"Tom &amp; Jerry's &lt;1&gt;", "A & B", "<\"x\">"}}));
}

TEST_F(tTitleXMLTest, AMalformedDocumentImportsNothing)
{
    const char* const documents[] = {
        "<Titles><Title><Comic_Title>A</Comic_Title></Title><Title><Comic_Title>B</Title>"
        "</Titles>",
        "<Titles><Title><Comic_Title>A</Comic_Title></Title>",
        "",
    };
    for (const char* xml : documents)
    {
        SCOPED_TRACE(xml);
        // A mismatched end tag, an unclosed root and an empty string are each reported as
        // malformed in one line.
        const std::string log = mImport(xml);
        EXPECT_EQ(LinesIn(log), 1u) << log;
        EXPECT_NE(log.find("malformed"), std::string::npos) << log;
    }
    std::string deep = "<Titles><Title><Comic_Title>A</Comic_Title></Title>";
    // A hundred thousand unclosed nested elements after one good title.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const std::string log = mImport(deep);
    EXPECT_EQ(LinesIn(log), 1u) << log;
    // Not even the good first title is stored, so an import only writes once the whole document
    // has parsed.
    EXPECT_TRUE(mRows("Comic_Title").empty());
}

TEST_F(tTitleXMLTest, TheLibraryTableTakesTitlesToo)
{
    tKVDDatabaseInterface library(tKVDDatabaseInterface::kDatabaseLibrary);
    // The library also takes an element that belongs only to the store table without losing the
    // row.
    library.mAddEntriesFromXMLData("<Titles><Title><Comic_Title>Mine</Comic_Title>"
                                   "<NON_KVD_FILE>1</NON_KVD_FILE><BOOK_PHYS_ISBN>x</BOOK_PHYS_ISBN>"
                                   "</Title></Titles>",
                                   false);
    long long imported = 0;
    // Integer values arrive in the library's integer column, readable as a number.
    EXPECT_TRUE(library.mGetDataInt64(1, T("NON_KVD_FILE"), imported));
    EXPECT_EQ(imported, 1);
    EXPECT_EQ(library.mGetNumEntries(), 1);
}

// Peak heap use seen by the sanitizers' allocators while a test measures: each
// allocation samples the bytes in use. Without a sanitizer nothing is measured.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
// The weak declarations leave both functions null when no sanitizer is linked. CanMeasureHeap
// checks for that before calling them.
extern "C" int __sanitizer_install_malloc_and_free_hooks(
    void (*onMalloc)(const volatile void*, size_t), void (*onFree)(const volatile void*))
    __attribute__((weak));

namespace
{

// These counters are shared between the test and the hook. The hook may run on any thread that
// allocates, so atomics are used.
std::atomic<bool> gMeasuring{false};
std::atomic<size_t> gPeakBytes{0};
std::atomic<unsigned> gAllocations{0};

// The hook runs on every allocation, but returns at once unless measuring is on.
void OnMalloc(const volatile void*, size_t)
{
    // Sampled: reading the allocator's figures on every allocation is slow.
    if (!gMeasuring.load(std::memory_order_relaxed) ||
        gAllocations.fetch_add(1, std::memory_order_relaxed) % 64 != 0)
        return;
    const size_t now = __sanitizer_get_current_allocated_bytes();
    size_t peak = gPeakBytes.load(std::memory_order_relaxed);
    // The compare-exchange loop raises the peak only when this reading is higher. A failed
    // exchange reloads peak and checks again.
    while (now > peak && !gPeakBytes.compare_exchange_weak(peak, now))
    {
    }
}

// Frees lower current use but can never raise the peak, so nothing is done.
void OnFree(const volatile void*) {}

bool CanMeasureHeap()
{
    // The static makes the hooks install on the first call only. The result counts as installed
    // only when both symbols exist and the install call returns nonzero.
    static const bool installed = __sanitizer_get_current_allocated_bytes != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

} // namespace

TEST_F(tTitleXMLTest, AHundredThousandTitlesGoInWithMemoryBoundedByTheDocument)
{
    constexpr int kTitles = 100000;
    std::string xml = "<?xml version=\"1.0\"?>\n<Titles>\n";
    for (int i = 0; i < kTitles; ++i)
        xml += "<Title><Comic_Title>T" + std::to_string(i) + "</Comic_Title></Title>\n";
    xml += "</Titles>\n";
    fStore = std::make_unique<tKVDDatabaseInterface>(kStore);

    const bool measured = CanMeasureHeap();
    const size_t before = measured ? __sanitizer_get_current_allocated_bytes() : 0;
    // The peak starts at the baseline, so growth is only what the import adds.
    gPeakBytes = before;
    gMeasuring = true;
    fStore->mAddEntriesFromXMLData(xml.c_str(), false);
    gMeasuring = false;

    EXPECT_EQ(fStore->mGetNumEntries(), kTitles);
    // UNIQUE_ID starts at 1, so row 100000 is the last title, T99999.
    EXPECT_EQ(mValue(mFileOf(kStore), "SELECT Comic_Title FROM StoreTable WHERE UNIQUE_ID = "
                                      "100000;"),
              "T99999");
    if (measured)
    {
        // The parsed document and SQLite's page cache; nothing that grows per
        // title once it is stored.
        const double growth = double(gPeakBytes - before) / double(xml.size());
        EXPECT_LT(growth, 20.0) << "peak " << (gPeakBytes - before) << " bytes for a document of "
                                << xml.size();
    }
}
