// Taking in one catalogue block: a generated document of 200 titles with a
// value for every title column, handed to the store screen as the catalogue
// worker would and taken in (the block cached, its titles parsed into the
// catalogue tab and put into the store table in one transaction). Beside it, in
// the same run, a bare loop over the same document: a TinyXML parse and 200
// bound INSERTs into a table of the same columns in one sqlite3 transaction.
//
// Medians of 20 runs each. Target: the store at most 2 times the bare loop.
// Exits non-zero when it misses or a side fails.

#include "IOInterface/tests/tTestTempFolder.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tKvdGlobals.h"
#include "Source/Spine/tMainGameLoop.h"
#include "Source/Store/tStoreScreen.h"
#include "Source/Store/tStoreTitleBlockInfo.h"
#include "tBenchVerdict.h"

#include <sqlite3.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using tClock = std::chrono::steady_clock;
constexpr int kRuns = 20;
constexpr int kTitles = 200;

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::string Document()
{
    std::string xml = "<?xml version=\"1.0\" ?>\n<Titles>";
    for (int i = 0; i < kTitles; ++i)
    {
        xml += "<Title>";
        for (int c = 0; c < tTitleData::kTitleAttributeCount; ++c)
        {
            const std::string name = tTitleData::kTitleAttributeNames[c];
            xml += "<" + name + ">" + std::to_string(i % 50 + 1) + " " + name + " of title " +
                   std::to_string(i) + "</" + name + ">";
        }
        xml += "</Title>";
    }
    return xml + "</Titles>";
}

class tBenchStoreScreen : public tStoreScreen
{
public:
    using tStoreScreen::tStoreScreen;
    void mShowCatalogue() { fCurrentTab = kCatalogueTab; }
};

// Seconds for the store screen to take the block in, or -1.
double StoreRun(tMainGameLoop& loop, const std::string& xml)
{
    tBenchStoreScreen screen(&loop);
    screen.mShowCatalogue();
    screen.mSetCurrentTitleBlocks();
    auto* block = new tStoreTitleBlockInfo(screen.mGetGeneration(), 0, nullptr, kSortNoSort,
                                           tString(), 1234567890,
                                           tString("StoreQuery_STORE_0_200__1234567890.query"));
    block->mSetDataCopy(xml.data(), xml.size());
    tStoreScreen::mSetDonwloadedTitleXMLs({block});
    const auto start = tClock::now();
    const bool ready = screen.mUpdateCurrentTitleBlocks();
    screen.mLoadTitles();
    const double seconds = std::chrono::duration<double>(tClock::now() - start).count();
    const bool whole = ready && screen.mGetTab(tStoreScreen::kCatalogueTab).size() == kTitles &&
                       gKvdGlobals.mGetDatabase(tKVDDatabaseInterface::kDatabaseStore)
                               ->mGetNumEntries() == kTitles;
    return whole ? seconds : -1;
}

// Seconds for the bare parse and inserts, or -1.
double BareRun(sqlite3* db, const std::string& xml)
{
    const auto start = tClock::now();
    TiXmlDocument document;
    document.Parse(xml.c_str());
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || root == nullptr)
        return -1;
    std::string sql = "INSERT INTO Bare (";
    for (int c = 0; c < tTitleData::kTitleAttributeCount; ++c)
        sql += std::string(c > 0 ? "," : "") + tTitleData::kTitleAttributeNames[c];
    sql += ") VALUES (";
    for (int c = 0; c < tTitleData::kTitleAttributeCount; ++c)
        sql += c > 0 ? ",?" : "?";
    sql += ");";
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_exec(db, "BEGIN; DELETE FROM Bare;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr) != SQLITE_OK)
        return -1;
    int rows = 0;
    for (const TiXmlElement* title = root->FirstChildElement("Title"); title != nullptr;
         title = title->NextSiblingElement())
    {
        int column = 1;
        for (const TiXmlElement* field = title->FirstChildElement(); field != nullptr;
             field = field->NextSiblingElement(), ++column)
            sqlite3_bind_text(insert, column, field->GetText(), -1, SQLITE_TRANSIENT);
        rows += sqlite3_step(insert) == SQLITE_DONE ? 1 : 0;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK || rows != kTitles)
        return -1;
    return std::chrono::duration<double>(tClock::now() - start).count();
}

} // namespace

int main()
{
    tTestTempFolder folder;
    ::setenv("HOME", folder.mPathOf("home").c_str(), 1);
    ::setenv("XDG_DOCUMENTS_DIR", folder.mPathOf("Documents").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", folder.mPathOf("cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", folder.mPathOf("config").c_str(), 1);
    gKvdGlobals.mMakeUserDataFolder();
    gKvdGlobals.mCreateLibrary();
    const std::string xml = Document();
    std::printf("a block of %d titles, %d columns each, %zu bytes\n", kTitles,
                int(tTitleData::kTitleAttributeCount), xml.size());

    sqlite3* db = nullptr;
    std::string create = "CREATE TABLE Bare (UNIQUE_ID INTEGER PRIMARY KEY";
    for (int c = 0; c < tTitleData::kTitleAttributeCount; ++c)
        create += std::string(",") + tTitleData::kTitleAttributeNames[c] + " TEXT";
    create += ");";
    const std::string barePath = folder.mPathOf("bare.sqlite");
    const bool bareReady = sqlite3_open(barePath.c_str(), &db) == SQLITE_OK &&
                           sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;

    std::vector<double> store, bare;
    {
        tMainGameLoop loop;
        for (int run = 0; run < kRuns; ++run)
        {
            const double ours = StoreRun(loop, xml);
            const double theirs = bareReady ? BareRun(db, xml) : -1;
            if (ours >= 0)
                store.push_back(ours);
            if (theirs >= 0)
                bare.push_back(theirs);
        }
    }
    sqlite3_close(db);

    tBenchVerdict verdict;
    const double ours = store.size() == size_t(kRuns) ? Median(store) : -1;
    const double theirs = bare.size() == size_t(kRuns) ? Median(bare) : -1;
    verdict.mShow("store screen takes the block in (median)", ours * 1e3, "ms");
    verdict.mShow("bare TinyXML + 200 INSERTs (median)", theirs * 1e3, "ms");
    verdict.mAtMost("store / bare", tBenchVerdict::mRatio(ours, theirs), 2.0);
    return verdict.mFinish();
}
