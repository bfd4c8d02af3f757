// 10,000 rows of 12 columns (6 text, 6 integer) inserted in one transaction:
// through tSqlite3DB's bound-parameter query, which keeps the statement of the
// same text prepared, and through the plain SQLite API with one statement
// prepared once and rebound for every row; for reference also the plain API
// preparing a statement per row. Opening and closing the database and making
// the values lie outside the timing on every side. Prints the time per row
// (medians of 5) and the wrapper's cost against the statement prepared once,
// judged by the median of 21 pairs of runs made one after the other (target:
// at most 1.2), then whether the target holds; exits non-zero when it does not
// or a side failed.

#include "Database/tSqlite3DB.h"
#include "tBenchPairedRatio.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kRows = 10000;
constexpr int kTextColumns = 6;
constexpr int kIntColumns = 6;

const char* const kCreate =
    "CREATE TABLE Titles (t0 TEXT, t1 TEXT, t2 TEXT, t3 TEXT, t4 TEXT, t5 TEXT, "
    "i0 INTEGER, i1 INTEGER, i2 INTEGER, i3 INTEGER, i4 INTEGER, i5 INTEGER);";
const char* const kInsert = "INSERT INTO Titles VALUES (?,?,?,?,?,?,?,?,?,?,?,?);";

struct tRow
{
    tString fTexts[kTextColumns];
    long long fInts[kIntColumns];
};

// Title-like rows: names, paths and lists with quotes and non-ASCII letters.
const std::vector<tRow>& Rows()
{
    static const std::vector<tRow> rows = []
    {
        std::vector<tRow> made(kRows);
        char text[160];
        for (int r = 0; r < kRows; ++r)
        {
            for (int c = 0; c < kTextColumns; ++c)
            {
                snprintf(text, sizeof(text),
                         c % 2 == 0 ? "The Hero's Night, Vol. %d \xC3\xA9pisode %d"
                                    : "Pagevale/Books/%08d/chapter-%d.kvd",
                         r, c);
                made[r].fTexts[c] = reinterpret_cast<const unsigned char*>(text);
                made[r].fTexts[c].mUTF8Str();
            }
            for (int c = 0; c < kIntColumns; ++c)
                made[r].fInts[c] = 1000003LL * r + c;
        }
        return made;
    }();
    return rows;
}

// In a folder held in memory where the system has one, so that other programs'
// disk writes do not blur the figures; TMPDIR when it is set.
std::string FreshDatabasePath()
{
    const char* base = std::getenv("TMPDIR");
    struct stat shm;
    const char* folder = base != nullptr && *base != 0 ? base
                         : stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) ? "/dev/shm"
                                                                                 : "/tmp";
    const std::string path = std::string(folder) + "/ostrel-bench-titles.db";
    unlink(path.c_str());
    return path;
}

// Commits are not flushed to disk, so the figures are the per-row work alone.
void PrepareTable(sqlite3* db)
{
    sqlite3_exec(db, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
}

void BindRow(sqlite3_stmt* statement, const tRow& row)
{
    for (int c = 0; c < kTextColumns; ++c)
        sqlite3_bind_text(statement, c + 1, reinterpret_cast<const char*>(row.fTexts[c].mUTF8Str()),
                          -1, SQLITE_STATIC);
    for (int c = 0; c < kIntColumns; ++c)
        sqlite3_bind_int64(statement, kTextColumns + c + 1, row.fInts[c]);
}

// The values ready beforehand, as the plain side's UTF-8 texts are.
const std::vector<std::vector<tDBValue>>& BoundRows()
{
    static const std::vector<std::vector<tDBValue>> bound = []
    {
        std::vector<std::vector<tDBValue>> made;
        for (const tRow& row : Rows())
        {
            std::vector<tDBValue>& values = made.emplace_back();
            values.reserve(kTextColumns + kIntColumns);
            for (const tString& text : row.fTexts)
                values.emplace_back(text);
            for (long long number : row.fInts)
                values.emplace_back(number);
        }
        return made;
    }();
    return bound;
}

double Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One transaction of every row through the wrapper: the seconds it took
// (opening and closing left out), or -1 when a query failed.
double WrapperInsert()
{
    const tString insert(kInsert);
    tSqlite3DB db(tString(FreshDatabasePath().c_str()), false);
    db.mSqlQuery(tString("PRAGMA synchronous=OFF;"), nullptr, false);
    db.mSqlQuery(tString(kCreate), nullptr, false);
    const double start = Now();
    bool ok = db.mSqlQuery(tString("BEGIN;"), nullptr, false);
    for (const std::vector<tDBValue>& values : BoundRows())
        ok = db.mSqlQuery(insert, values) && ok;
    ok = db.mSqlQuery(tString("COMMIT;"), nullptr, false) && ok;
    const double took = Now() - start;
    db.mClose();
    return ok ? took : -1;
}

// The same through the plain API, with a statement prepared for each row or
// once for all of them.
double PlainInsert(bool prepareOnce)
{
    const std::string path = FreshDatabasePath();
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_busy_timeout(db, tSqlite3DB::kDefaultBusyTimeoutMs);
    PrepareTable(db);
    const double start = Now();
    bool ok = sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* statement = nullptr;
    for (const tRow& row : Rows())
    {
        if (statement == nullptr)
            ok = sqlite3_prepare_v2(db, kInsert, -1, &statement, nullptr) == SQLITE_OK && ok;
        BindRow(statement, row);
        ok = sqlite3_step(statement) == SQLITE_DONE && ok;
        sqlite3_reset(statement);
        if (!prepareOnce)
        {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
    sqlite3_finalize(statement);
    ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    const double took = Now() - start;
    sqlite3_close(db);
    return ok ? took : -1;
}

void Timed(benchmark::State& state, double (*insert)())
{
    for (auto _ : state)
    {
        const double seconds = insert();
        if (seconds < 0)
        {
            state.SkipWithError("insert failed");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void WrapperBoundQuery(benchmark::State& state)
{
    BoundRows();
    Timed(state, WrapperInsert);
}

void PlainStatementPerRow(benchmark::State& state)
{
    Timed(state, [] { return PlainInsert(false); });
}

void PlainStatementPreparedOnce(benchmark::State& state)
{
    Timed(state, [] { return PlainInsert(true); });
}

BENCHMARK(WrapperBoundQuery)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(PlainStatementPerRow)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(PlainStatementPreparedOnce)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

// Keeps each benchmark's median rows per second so the ratio can be printed at
// the end (the median of five runs, since a shared machine is noisy).
class tRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end() && !run.error_occurred && run.aggregate_name == "median")
                fRates[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> fRates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Rows();
    tRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    unlink(FreshDatabasePath().c_str());
    const double wrapper = reporter.fRates["WrapperBoundQuery"];
    const double once = reporter.fRates["PlainStatementPreparedOnce"];
    const double perRow = reporter.fRates["PlainStatementPerRow"];
    if (wrapper <= 0 || once <= 0)
    {
        std::printf("\nA side failed or did not run: no comparison; target missed.\n");
        return 1;
    }
    constexpr double kTarget = 1.2;
    constexpr int kPairs = 21;
    const double ratio =
        gBenchPairedRatio(WrapperInsert, [] { return PlainInsert(true); }, kPairs);
    unlink(FreshDatabasePath().c_str());
    std::printf("\n10,000 rows x 12 columns in one transaction, per row (medians of 5)\n");
    std::printf("  tSqlite3DB bound query:        %7.2f us\n", 1e6 / wrapper);
    std::printf("  plain API, prepared once:      %7.2f us\n", 1e6 / once);
    if (perRow > 0)
        std::printf("  plain API, statement per row:  %7.2f us (reference)\n", 1e6 / perRow);
    std::printf("  the same medians' ratio:       %7.2f\n", once / wrapper);
    if (ratio < 0)
    {
        std::printf("A side failed in the paired runs; target missed.\n");
        return 1;
    }
    std::printf("  wrapper / plain prepared once, median of %d paired runs: %.2f (target: at most "
                "%.2f)\n",
                kPairs, ratio, kTarget);
    const bool holds = ratio <= kTarget;
    std::printf("%s\n", holds ? "Target holds." : "Target missed.");
    return holds ? 0 : 1;
}
