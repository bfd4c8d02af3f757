// A block of 200 store titles as the store sends them (the seventeen title
// elements and BOOK_* elements, genres, artists and writers repeated) imported
// into a fresh StoreTable by tKVDDatabaseInterface::mAddEntriesFromXMLData,
// beside a bare loop over the same text: TinyXML's parse, then one prepared
// INSERT per title, its values bound, in one transaction. Commits are not
// flushed to disk on either side, so the figures are the work per title; a
// fresh table for each run is made outside the timing. Prints the medians of
// nine runs and the import's time against the bare loop's (target: at most 2),
// then whether the target holds; exits non-zero when it does not or a side
// failed.

#include "Database/tDBDataset.h"
#include "Source/Database/tKVDDatabaseInterface.h"
#include "tBenchTimeReporter.h"
#include "tBenchVerdict.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{

constexpr int kTitles = 200;

// Elements of one title; those listed twice come twice.
const char* const kElements[] = {
    "Comic_Title", "ISSUE_Num", "Cover_Name", "PUBLISHER", "GENRE", "GENRE", "ARTIST", "ARTIST",
    "WRITER", "WRITER", "PUBLICATION_FORMAT", "PUBLICATION_FREQUENCY", "PRICE", "SOLICIT_TEXT",
    "LOCAL_PATH", "Rating", "RELEASE_DATE", "ASSOCIATION", "ASSOCIATION_ICONS",
    "BOOK_PAGEVALE_ID", "BOOK_PAGEVALE_PUB_ID", "BOOK_PUBLISHER", "BOOK_DATE", "BOOK_AUTHORS",
    "BOOK_ARTISTS", "BOOK_LANGUAGES", "BOOK_SOLICIT_TEXT", "BOOK_NUM_CHAPTERS",
    "BOOK_HAS_ENHANCED_CONTENT", "BOOK_HAS_THUMBNAILS", "BOOK_DIRECTION", "BOOK_CONTENT_RATING",
    "BOOK_GENRE", "BOOK_SEARCH_KEYWORDS", "BOOK_WEB_URL", "BOOK_CONTENT_URL"};

// Built once, on first use, as a function-local static. Each of the 200 titles carries every entry
// of kElements in order, with the value "ELEMENT t-n", where n is the element's place within the
// title. Repeated elements therefore differ: the second GENRE of title 3 is "GENRE 3-5".
const std::string& Block()
{
    static const std::string block = []
    {
        std::string xml = "<?xml version=\"1.0\"?>\n<Titles>\n";
        char value[256];
        for (int t = 0; t < kTitles; ++t)
        {
            xml += "  <Title>\n";
            int n = 0;
            for (const char* element : kElements)
            {
                // The two solicit texts get a longer sentence instead. Its "&amp;amp;" parses back
                // to the literal text "&amp;", so both sides also pay for entity decoding.
                if (std::string(element) == "SOLICIT_TEXT" ||
                    std::string(element) == "BOOK_SOLICIT_TEXT")
                    std::snprintf(value, sizeof(value),
                                  "In issue %d the heroes of the night meet at the harbour; "
                                  "what they find there changes the city for good &amp;amp; all.",
                                  t);
                else
                    std::snprintf(value, sizeof(value), "%s %d-%d", element, t, n);
                xml += std::string("    <") + element + ">" + value + "</" + element + ">\n";
                ++n;
            }
            xml += "  </Title>\n";
        }
        xml += "</Titles>\n";
        return xml;
    }();
    return block;
}

// A per-process folder under TMPDIR, or under /tmp when TMPDIR is unset or empty. The pid keeps
// concurrent runs apart. main points XDG_DOCUMENTS_DIR here and removes the folder once the
// benchmarks end.
std::string Documents()
{
    const char* base = std::getenv("TMPDIR");
    return std::string(base != nullptr && *base != 0 ? base : "/tmp") +
           "/ostrel-bench-library-" + std::to_string(::getpid());
}

// Removed before every run of either benchmark, so no run sees the rows of the one before.
std::string StoreFile()
{
    return Documents() + "/PageVale/StoreInfo.0001001";
}

int32_t Count(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM StoreTable;", -1, &statement, nullptr);
    // Gives -1 when no row comes back, as when StoreTable is missing and the statement never
    // prepared, so a broken table never passes the check against kTitles.
    const int32_t count = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

void Import(benchmark::State& state)
{
    const std::string& block = Block();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(StoreFile());
        auto* store = new tKVDDatabaseInterface(tKVDDatabaseInterface::kDatabaseStore);
        // Turns off synchronous commits, as the bare loop does, so neither side waits on the disk.
        store->mSqlQuery(tString("PRAGMA synchronous=OFF;"), nullptr, false);
        state.ResumeTiming();

        store->mAddEntriesFromXMLData(block.c_str(), false);

        state.PauseTiming();
        // The row count is read with timing paused; a count other than 200 marks the benchmark
        // with an error.
        const int32_t count = store->mGetNumEntries();
        delete store;
        state.ResumeTiming();
        if (count != kTitles)
            state.SkipWithError("titles missing");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTitles);
}

void BareLoop(benchmark::State& state)
{
    const std::string& block = Block();
    // The store table's columns by element name, each once, in the order of the
    // insert's parameters.
    std::vector<std::string> columns;
    std::unordered_map<std::string, int> parameter;
    // emplace fails for a repeated name, so each name keeps the index of its first appearance.
    // GENRE gets 4 and its second entry is skipped, leaving 33 columns from the 36 elements.
    for (const char* element : kElements)
        if (parameter.emplace(element, int(columns.size())).second)
            columns.push_back(element);
    // Parameter i + 1 of the insert belongs to columns[i].
    std::string insert = "INSERT INTO StoreTable (";
    for (size_t i = 0; i < columns.size(); ++i)
        insert += (i > 0 ? "," : "") + columns[i];
    insert += ") VALUES (";
    for (size_t i = 0; i < columns.size(); ++i)
        insert += i > 0 ? ",?" : "?";
    insert += ");";

    // Reused across titles and runs; present is reset for each title.
    std::vector<std::string> values(columns.size());
    std::vector<bool> present(columns.size());
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(StoreFile());
        // The interface is constructed and at once deleted, so that it lays out the store file and
        // its StoreTable, which the insert below needs. The file is then opened directly.
        delete new tKVDDatabaseInterface(tKVDDatabaseInterface::kDatabaseStore);
        sqlite3* db = nullptr;
        sqlite3_open(StoreFile().c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
        state.ResumeTiming();

        TiXmlDocument document;
        document.Parse(block.c_str(), nullptr, TIXML_ENCODING_UTF8);
        bool ok = !document.Error();
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        // The call comes before "&& ok", so prepare runs even after a parse error. The same order
        // at the COMMIT always closes the transaction.
        ok = sqlite3_prepare_v2(db, insert.c_str(), -1, &statement, nullptr) == SQLITE_OK && ok;
        const TiXmlElement* titles = document.FirstChildElement("Titles");
        // The loop walks every sibling element after the first Title and stops at the first failed
        // insert.
        for (const TiXmlElement* title = titles != nullptr ? titles->FirstChildElement("Title")
                                                           : nullptr;
             title != nullptr && ok; title = title->NextSiblingElement())
        {
            std::fill(present.begin(), present.end(), false);
            for (const TiXmlElement* element = title->FirstChildElement(); element != nullptr;
                 element = element->NextSiblingElement())
            {
                // Elements with no text or an unknown name are skipped. Repeats are joined with
                // '|', so the two genres of title 0 become "GENRE 0-4|GENRE 0-5".
                const char* text = element->GetText();
                const auto found = parameter.find(element->ValueStr());
                if (text == nullptr || found == parameter.end())
                    continue;
                std::string& value = values[size_t(found->second)];
                if (present[size_t(found->second)])
                    (value += '|') += text;
                else
                    value = text;
                present[size_t(found->second)] = true;
            }
            for (size_t i = 0; i < values.size(); ++i)
            {
                // SQLITE_STATIC holds because the strings stay untouched until this title's step.
                // The next title rebinds every parameter before its own step.
                if (present[i])
                    sqlite3_bind_text(statement, int(i) + 1, values[i].c_str(), -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(statement, int(i) + 1);
            }
            ok = sqlite3_step(statement) == SQLITE_DONE && ok;
            // Resetting lets the one prepared statement run for the next title. The old bindings
            // remain, but all of them are overwritten.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;

        state.PauseTiming();
        // Checked with timing paused: 200 committed rows confirm that every insert landed.
        ok = Count(db) == kTitles && ok;
        sqlite3_close(db);
        state.ResumeTiming();
        if (!ok)
            state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTitles);
}

// Nine repetitions each; the reporter's seconds for a name are what main compares.
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The interfaces make their files in this documents folder.
    ::setenv("XDG_DOCUMENTS_DIR", Documents().c_str(), 1);
    // The reported figures are processor time, not wall time.
    tTimeReporter reporter(tTimeReporter::kProcessorTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(Documents());

    // The names must match the BENCHMARK registrations above.
    const double import = reporter.seconds("Import");
    const double bare = reporter.seconds("BareLoop");
    tBenchVerdict verdict;
    std::printf("\nA block of %d store titles (%zu bytes), medians of 9 runs\n", kTitles,
                Block().size());
    verdict.mShow("mAddEntriesFromXMLData", import * 1e3, "ms");
    verdict.mShow("TinyXML and one prepared insert per title", bare * 1e3, "ms");
    // The ratio passes at 2 or below. mFinish's result becomes the exit code.
    verdict.mAtMost("import / bare loop", tBenchVerdict::mRatio(import, bare), 2.0);
    return verdict.mFinish();
}
