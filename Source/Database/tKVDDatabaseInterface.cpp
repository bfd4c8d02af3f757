/*
 * Owns one SQLite file per database kind (library, store, download history) together with that
 * kind's fixed table schema. The constructor builds the path from the user's documents folder,
 * opens the connection and creates VersionTable; a table that has no version row is then created
 * along with its row and a LAST_UPDATE trigger. Callers name columns in any case; these are
 * resolved to positions in the schema and written back in the schema's own spelling, and all
 * values are bound as parameters. Public methods take one process-wide lock and also call one
 * another while holding it, so the code relies on the same thread being able to take it again;
 * mQuery and the row helpers take no lock and expect the caller to hold it. Title XML is imported
 * inside a savepoint.
 */
#include "Source/Database/tKVDDatabaseInterface.h"

#include "Database/tDBDataset.h"
#include "Database/tSqlite3DB.h"
#include "Files/FileSystem.h"
#include "StringsAndText/qUnicode.h"
#include "StringsAndText/qXmlNesting.h"
#include "SystemInterface/tMutex.h"
#include "SystemInterface/tScopedLock.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

// Indexed by eDatabaseType; entry 0 is empty for kinds that have no table.
tString tKVDDatabaseInterface::fTableNames[4] = {tString(), tString("LibraryTable"),
                                                 tString("StoreTable"),
                                                 tString("DownloadHistoryTable")};
// Relative to the user's documents folder; the constructor appends "." and the schema version.
tString tKVDDatabaseInterface::fDatabaseNames[4] = {tString(), tString("PageVale/LibraryInfo"),
                                                    tString("PageVale/StoreInfo"),
                                                    tString("PageVale/DownloadHistory")};

namespace
{

// A name and the SQL declaration that follows it in CREATE TABLE.
struct tColumn
{
    const char* fName;
    const char* fDeclaration;
};

const char* const kText = "TEXT";
// Filled in at insert; for LAST_UPDATE the trigger keeps it fresh on updates.
const char* const kStamp = "DATETIME default CURRENT_TIMESTAMP";
const char* const kFlag = "INTEGER DEFAULT 0";

// Columns 1 to 17 of the library and the store tables.
#define TITLE_COLUMNS                                                                              \
    {"UNIQUE_ID", "INTEGER PRIMARY KEY"}, {"Comic_Title", "TEXT NOT NULL"}, {"ISSUE_Num", kText},  \
        {"Rating", kText}, {"Cover_Name", kText}, {"PUBLISHER", kText}, {"GENRE", kText},          \
        {"ASSOCIATION", kText}, {"ASSOCIATION_ICONS", kText}, {"RELEASE_DATE", kText},             \
        {"ARTIST", kText}, {"WRITER", kText}, {"PUBLICATION_FORMAT", kText},                       \
        {"PUBLICATION_FREQUENCY", kText}, {"PRICE", kText}, {"SOLICIT_TEXT", kText},               \
    {                                                                                              \
        "LOCAL_PATH", kText                                                                        \
    }

// A column's index in this array is the position that lookups return; CREATE TABLE uses this order
// only when the table is first made.
const tColumn kLibraryColumns[] = {
    TITLE_COLUMNS,
    {"NON_KVD_FILE", kFlag},
    {"USER_FAVORITE", kFlag},
    {"USER_RATING", kText},
    {"USER_COMMENTS", kText},
    {"DATE_ENTERED", kStamp},
    {"LAST_UPDATE", kStamp},
    {"LAST_DATE_READ", "DATETIME"},
    {"BOOK_ISBN", kText},
    {"TitleVol", kText},
    {"Colorists", kText},
    {"Letterers", kText},
    {"CoverArtists", kText},
    {"Editors", kText},
    {"Lang", kText},
    {"Regions", kText},
    {"RegionsExcl", kText},
    {"Credits", kText},
    {"Rights", kText},
    {"TechRights", kText},
    {"NumChapt", kFlag},
    {"HasEnh", kFlag},
    {"HasStream", kFlag},
    {"ContentVers", kFlag},
    {"HasThumbs", kFlag},
    {"Direction", kText},
    {"ContentFlags", kText},
    {"WebURL", kText},
    {"PubURL", kText},
    {"SuppURL", kText},
    {"UpdateURL", kText},
    {"ContentURL", kText},
    {"Email", kText},
    {"MinDataVers", kText},
    {"PrefDataVers", kText},
    {"SubscrID", kText},
    {"NewIssue", "INTEGER DEFAULT 1"},
    {"BOOK_PAGEVALE_ID", kText},
};

// Same rules as the library columns: the array index is the position, and the order matters at
// creation.
const tColumn kStoreColumns[] = {
    TITLE_COLUMNS,
    {"USER_FAVORITE", kFlag},
    {"USER_COMMENTS", kText},
    {"DATE_ENTERED", kStamp},
    {"LAST_UPDATE", kStamp},
    {"ASSEMBLED_BOOK_INDEX_FILE_NAME", kText},
    {"ASSEMBLED_BOOK_DATA_FOLDER", kText},
    {"ASSEMBLED_ENHANCED_CONTENT_FOLDER", kText},
    {"BOOK_PHYS_ISBN", kText},
    {"BOOK_PHYS_PUBLISHER", kText},
    {"BOOK_PHYS_PUB_LOCATION", kText},
    {"BOOK_PHYS_DATE", kText},
    {"BOOK_PHYS_AUTHORS", kText},
    {"BOOK_PHYS_ARTISTS", kText},
    {"BOOK_PHYS_EDITORS", kText},
    {"BOOK_ISBN", kText},
    {"BOOK_PAGEVALE_ID", kText},
    {"BOOK_PAGEVALE_PUB_ID", kText},
    {"BOOK_PUBLISHER", kText},
    {"BOOK_PUB_LOCATION", kText},
    {"BOOK_DATE", kText},
    {"BOOK_AUTHORS", kText},
    {"BOOK_ARTISTS", kText},
    {"BOOK_EDITORS", kText},
    {"BOOK_LANGUAGES", kText},
    {"BOOK_REGIONS", kText},
    {"BOOK_SOLICIT_TEXT", kText},
    {"BOOK_RIGHTS_NOTICE", kText},
    {"BOOK_TECH_RIGHTS_NOTICE", kText},
    {"BOOK_MIN_DATA_VERSION", kText},
    {"BOOK_PREF_DATA_VERSION", kText},
    {"BOOK_CONTENT_FILE_SUFFIX", kText},
    {"BOOK_NUM_CHAPTERS", kText},
    {"BOOK_HAS_ENHANCED_CONTENT", kText},
    {"BOOK_HAS_STREAMING_CONTENT", kText},
    {"BOOK_CONTENT_VERSION", kText},
    {"BOOK_HAS_THUMBNAILS", kText},
    {"BOOK_DIRECTION", kText},
    {"BOOK_CONTENT_FLAGS", kText},
    {"BOOK_CONTENT_RATING", kText},
    {"BOOK_GENRE", kText},
    {"BOOK_SEARCH_KEYWORDS", kText},
    {"BOOK_ASSOCIATED_TITLES", kText},
    {"BOOK_CHAPTER_THUMBNAIL_PATH", kText},
    {"BOOK_ENHANCED_CONTENT_PATH", kText},
    {"BOOK_WEB_URL", kText},
    {"BOOK_PUBLISHER_URL", kText},
    {"BOOK_SUPPORT_URL", kText},
    {"BOOK_UPDATE_URL", kText},
    {"BOOK_CONTENT_URL", kText},
    {"BOOK_CONTACT_EMAIL", kText},
    {"BOOK_CHAPTER_FILE_TYPE", kText},
};

#undef TITLE_COLUMNS

// Read by position elsewhere: the order is part of the file format.
const tColumn kDownloadHistoryColumns[] = {
    {"UNIQUE_ID", "INTEGER PRIMARY KEY"},
    {"BOOK_PAGEVALE_ID", kText},
    {"DOWNLOAD_STATUS", kFlag},
    {"EXTRA_INFO", kText},
    {"DATE_ENTERED", kStamp},
    {"LAST_UPDATE", kStamp},
};

// One row per data table, holding its schema version.
const char* const kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS VersionTable (UNIQUE_ID INTEGER PRIMARY KEY,TableName TEXT NOT "
    "NULL,VersionNumber INTEGER NOT NULL,LastUpdate DATETIME default CURRENT_TIMESTAMP);";
const char* const kSelectVersion =
    "SELECT VersionNumber FROM VersionTable WHERE TableName LIKE ?;";
const char* const kInsertVersion =
    "INSERT INTO VersionTable (TableName,VersionNumber) VALUES (?,?);";
// Has no WHERE clause, so the reader takes whichever row comes back first, while the update below
// changes every row.
const char* const kLastUpdatedQuery = "SELECT LastUpdate FROM VersionTable";
const char* const kSetLastUpdatedQuery = "UPDATE VersionTable SET LastUpdate = DATETIME('NOW');";
// A savepoint rather than BEGIN: it also nests inside a transaction of a caller
// that holds the lock.
const char* const kBeginImport = "SAVEPOINT TitleImport;";
const char* const kEndImport = "RELEASE TitleImport;";
const char* const kUndoImport = "ROLLBACK TO TitleImport;";

// The longest column name is far shorter; anything longer is no column.
constexpr size_t kMaxColumnName = 64;

// Lets the compiler check the arguments against the format.
void qLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

void qLog(const char* format, ...)
{
    // Output longer than 1023 bytes is cut off by vsnprintf.
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof(line), format, arguments);
    va_end(arguments);
    // One line, whatever the texts held.
    for (char* c = line; *c != 0; ++c)
        if (static_cast<unsigned char>(*c) < 0x20)
            *c = ' ';
    std::fprintf(stderr, "ComicReader: %s\n", line);
}

std::string UTF8Of(const tString& text)
{
    const tString copy(text);
    const unsigned char* utf8 = copy.mUTF8Str();
    return utf8 != nullptr ? std::string(reinterpret_cast<const char*>(utf8)) : std::string();
}

// ASCII lower case of at most kMaxColumnName bytes; false when longer.
bool LowerName(const char* name, size_t length, char* lower)
{
    // Empty names and names of 64 bytes or more are refused, so a 64-byte buffer always has room;
    // e.g. "Comic_Title" (11 bytes) becomes "comic_title". The result is not NUL-terminated, so
    // callers use the length.
    if (length == 0 || length >= kMaxColumnName)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        const char c = name[i];
        lower[i] = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    return true;
}

void SetFromUTF8(tString& out, const unsigned char* utf8)
{
    // A NULL cell becomes empty text.
    if (utf8 == nullptr)
        out = tString();
    else
        out.mSetString(utf8, static_cast<long>(std::strlen(reinterpret_cast<const char*>(utf8))));
}

// Whether the document's declaration names an encoding other than UTF-8: its
// text is then 8-bit, one character a byte.
bool DeclaresEightBitText(const char* xml, size_t length)
{
    size_t i = 0;
    while (i < length && (xml[i] == ' ' || xml[i] == '\t' || xml[i] == '\r' || xml[i] == '\n'))
        ++i;
    // At least 6 bytes must remain, starting with "<?xml"; otherwise there is no declaration and
    // the text counts as UTF-8.
    if (length - i < 6 || std::strncmp(xml + i, "<?xml", 5) != 0)
        return false;
    const char* begin = xml + i;
    // Only the first 512 bytes are searched for the declaration's end.
    const size_t room = std::min<size_t>(length - i, 512);
    const std::string_view declaration(begin, room);
    const size_t end = declaration.find("?>");
    // "encoding" is searched only before "?>"; if "?>" is missing, the npos check below rejects
    // the declaration.
    const size_t at = declaration.substr(0, end).find("encoding");
    if (end == std::string_view::npos || at == std::string_view::npos)
        return false;
    // Skips the 8 letters of "encoding", then any spaces and "=".
    size_t p = at + 8;
    while (p < end && (declaration[p] == ' ' || declaration[p] == '='))
        ++p;
    if (p >= end || (declaration[p] != '"' && declaration[p] != '\''))
        return false;
    const char quote = declaration[p++];
    const size_t close = declaration.find(quote, p);
    // The closing quote must come before "?>".
    if (close == std::string_view::npos || close > end)
        return false;
    std::string name(declaration.substr(p, close - p));
    for (char& c : name)
        c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    return name != "UTF-8" && name != "UTF8";
}

// The first text directly inside the element; null when it has none.
const char* TextOf(const TiXmlElement* element)
{
    // Child elements before the text are passed over, e.g. <A><b/>x</A> yields "x".
    for (const TiXmlNode* node = element->FirstChild(); node != nullptr; node = node->NextSibling())
        if (const TiXmlText* text = node->ToText())
            return text->Value();
    return nullptr;
}

// One data table: its columns, its statements and its names in lower case.
struct tSchema
{
    // Empty for the default schema; fCount 0 marks that schema, and the methods check for it.
    const char* fTable = "";
    const tColumn* fColumns = nullptr;
    int fCount = 0;
    std::string fCreate;
    std::string fTrigger;
    std::vector<std::string> fLowerNames;
    // Keyed by views into fLowerNames, which must not move or reallocate while the map exists.
    std::unordered_map<std::string_view, int> fPositions;

    tSchema() = default;
    // Never moved: the map's keys point into fLowerNames.
    tSchema(const tSchema&) = delete;
    tSchema& operator=(const tSchema&) = delete;
    // Taking the array by reference lets N supply the column count.
    template <size_t N> tSchema(const char* table, const tColumn (&columns)[N])
        : fTable(table), fColumns(columns), fCount(int(N))
    {
        // e.g. "CREATE TABLE IF NOT EXISTS DownloadHistoryTable (UNIQUE_ID INTEGER PRIMARY
        // KEY,BOOK_PAGEVALE_ID TEXT,...);".
        fCreate = std::string("CREATE TABLE IF NOT EXISTS ") + table + " (";
        for (size_t i = 0; i < N; ++i)
        {
            if (i > 0)
                fCreate += ',';
            fCreate += columns[i].fName;
            fCreate += ' ';
            fCreate += columns[i].fDeclaration;
        }
        fCreate += ");";
        const std::string name(table);
        // After any update whose LAST_UPDATE is more than a second old, the trigger sets it to
        // now; that inner update leaves the condition false for the row.
        fTrigger = "CREATE TRIGGER IF NOT EXISTS " + name + "_LAST_UPDATE AFTER UPDATE ON " + name +
                   " when (new.LAST_UPDATE < DATETIME('NOW','-1 seconds')) BEGIN UPDATE " + name +
                   " SET LAST_UPDATE = DATETIME('NOW') WHERE rowid = new.rowid; END;";
        // All names first: the map's keys point into these strings.
        fLowerNames.resize(N);
        // LowerName's result goes unchecked here; every name in the three column tables is between
        // 1 and 63 bytes.
        char lower[kMaxColumnName];
        for (size_t i = 0; i < N; ++i)
        {
            const size_t length = std::strlen(columns[i].fName);
            LowerName(columns[i].fName, length, lower);
            fLowerNames[i].assign(lower, length);
        }
        for (size_t i = 0; i < N; ++i)
            fPositions.emplace(fLowerNames[i], int(i));
    }

    // The position of a column name in any case; -1 for none.
    int mFind(const char* name, size_t length) const
    {
        // e.g. "comic_TITLE" finds position 1 in the library schema; empty names and names of 64
        // bytes or more give -1.
        char lower[kMaxColumnName];
        if (!LowerName(name, length, lower))
            return -1;
        const auto found = fPositions.find(std::string_view(lower, length));
        return found != fPositions.end() ? found->second : -1;
    }
};

// Built at the first use (a local static is made once, whichever thread comes
// first) and only read afterwards. Kinds outside 1 to 3 get the empty schema.
const tSchema& SchemaOf(tKVDDatabaseInterface::eDatabaseType kind)
{
    static const tSchema schemas[4] = {
        tSchema(),
        tSchema("LibraryTable", kLibraryColumns),
        tSchema("StoreTable", kStoreColumns),
        tSchema("DownloadHistoryTable", kDownloadHistoryColumns),
    };
    const bool known = kind >= tKVDDatabaseInterface::kDatabaseLibrary &&
                       kind <= tKVDDatabaseInterface::kDatabaseDownloadHistory;
    // The array order follows eDatabaseType: 1 library, 2 store, 3 download history.
    return schemas[known ? kind : 0];
}

} // namespace

// Construction and schema

tMutex& tKVDDatabaseInterface::mGetDatabaseLock()
{
    // Never destroyed: the globals delete their interfaces at static destruction.
    static tMutex* lock = new tMutex;
    return *lock;
}

tKVDDatabaseInterface::tKVDDatabaseInterface(eDatabaseType kind) : fKind(kind)
{
    // The constructor holds the lock while it opens the file and creates the tables.
    tScopedLock lock(mGetDatabaseLock());
    if (kind >= kDatabaseLibrary && kind <= kDatabaseDownloadHistory)
    {
        tString documents;
        FS_GetSystemDir(kFSUserDocumentsDir, documents);
        FS_GetNeutralPath(documents, documents);
        // Without a documents folder there is no place for the file.
        if (!documents.mIsEmpty() &&
            FS_JoinPaths(documents, fDatabaseNames[kind], fPath) == kFSNoErr)
        {
            // The file name gets "." and kSchemaVersion appended, so each schema version has a
            // file of its own.
            fPath.mAppendString(".");
            fPath.mAppendInt64s(kSchemaVersion, 7, tString());
        }
        else
            fPath = tString();
    }
    if (!fPath.mIsEmpty())
        fConnection = std::make_unique<tSqlite3DB>(fPath, false);
    // Also called without a connection, in which case it simply returns false.
    mInitializeDatabaseTables();
    if (fConnection != nullptr && fConnection->mIsInErrorState())
    {
        // Saved so that mIsInErrorState stays true for the whole life of the object, and so that
        // mGetErrorString has text when the connection's own error text is empty.
        fUnusableText = fConnection->mGetErrorText();
        qLog("cannot use the database file %s: %s", UTF8Of(fPath).c_str(),
             UTF8Of(fUnusableText).c_str());
    }
}

tKVDDatabaseInterface::~tKVDDatabaseInterface()
{
    tScopedLock lock(mGetDatabaseLock());
    // The connection is closed under the lock, so no query on another thread can be using it.
    fConnection.reset();
}

const char* tKVDDatabaseInterface::mGetTableName() const
{
    return SchemaOf(fKind).fTable;
}

bool tKVDDatabaseInterface::mInitializeDatabaseTables()
{
    tScopedLock lock(mGetDatabaseLock());
    if (fConnection == nullptr)
        return false;
    // The result is ignored; if the table is missing, mCheckVersion's read fails and returns 0.
    mQuery(kCreateVersionTable, nullptr, nullptr);
    if (fKind >= kDatabaseLibrary && fKind <= kDatabaseDownloadHistory)
        mCheckVersion(fKind);
    return true;
}

long long tKVDDatabaseInterface::mMakeSureLibraryTableVersionIsCorrect()
{
    return mCheckVersion(kDatabaseLibrary);
}

long long tKVDDatabaseInterface::mMakeSureStoreTableVersionIsCorrect()
{
    return mCheckVersion(kDatabaseStore);
}

long long tKVDDatabaseInterface::mMakeSureDownloadHistoryTableVersionIsCorrect()
{
    return mCheckVersion(kDatabaseDownloadHistory);
}

bool tKVDDatabaseInterface::mCreateLibraryTable(long long version)
{
    return mCreateTable(kDatabaseLibrary, version);
}

bool tKVDDatabaseInterface::mCreateStoreTable(long long version)
{
    return mCreateTable(kDatabaseStore, version);
}

bool tKVDDatabaseInterface::mCreateDownloadHistoryTable(long long version)
{
    return mCreateTable(kDatabaseDownloadHistory, version);
}

long long tKVDDatabaseInterface::mCheckVersion(eDatabaseType kind)
{
    tScopedLock lock(mGetDatabaseLock());
    if (fConnection == nullptr)
        return 0;
    const tSchema& schema = SchemaOf(kind);
    tDBDataset rows;
    const std::vector<tDBValue> table{tDBValue(tString(schema.fTable))};
    // A check that cannot read the table must not take the version for 0.
    if (!mQuery(kSelectVersion, &table, &rows))
        return 0;
    // With no version row the version is 0, which means the table has not been recorded yet.
    long long version = rows.mGetNumRows() > 0 ? rows.mGetInt(0, 0) : 0;
    // mCreateTable refuses any version other than 0, so only an unrecorded table is created; e.g.
    // no row gives 0, a successful create returns kSchemaVersion, and a failed create returns 0
    // without logging.
    if (version <= 1000 && mCreateTable(kind, version))
        version = kSchemaVersion;
    // No other version has ever been written: there is nothing to upgrade
    // from, and a newer program's file is not this program's to change.
    if (version != kSchemaVersion && version != 0)
        qLog("%s: %s is at schema version %lld, not %lld; the file is left as it is",
             UTF8Of(fPath).c_str(), schema.fTable, version, kSchemaVersion);
    return version;
}

bool tKVDDatabaseInterface::mCreateTable(eDatabaseType kind, long long version)
{
    tScopedLock lock(mGetDatabaseLock());
    const tSchema& schema = SchemaOf(kind);
    // A recorded version, no connection or the empty schema all refuse creation.
    if (version != 0 || fConnection == nullptr || schema.fCount == 0)
        return false;
    // Three separate statements: a failure after CREATE leaves no version row, so the next check
    // tries again, and "IF NOT EXISTS" makes the repeated CREATE harmless.
    if (!mQuery(schema.fCreate.c_str(), nullptr, nullptr))
        return false;
    const std::vector<tDBValue> row{tDBValue(tString(schema.fTable)), tDBValue(kSchemaVersion)};
    if (!mQuery(kInsertVersion, &row, nullptr))
        return false;
    return mQuery(schema.fTrigger.c_str(), nullptr, nullptr);
}

// Statements and file state

bool tKVDDatabaseInterface::mQuery(const char* sql, const std::vector<tDBValue>* bound,
                                   tDBDataset* rows)
{
    // Takes no lock; callers hold it. A null bound list is sent as an empty one.
    tString text;
    text.mSetString(sql, static_cast<long>(std::strlen(sql)));
    static const std::vector<tDBValue> kNothing;
    return fConnection != nullptr &&
           fConnection->mSqlQuery(text, bound != nullptr ? *bound : kNothing, rows, false);
}

bool tKVDDatabaseInterface::mSqlQuery(const tString& sql, tDBDataset* rows, bool wantColumnHeaders)
{
    tScopedLock lock(mGetDatabaseLock());
    // Cleared first, so a failed query leaves no stale rows behind.
    if (rows != nullptr)
        rows->mClear();
    return fConnection != nullptr && fConnection->mSqlQuery(sql, rows, wantColumnHeaders);
}

bool tKVDDatabaseInterface::mSqlQuery(const tString& sql, const std::vector<tDBValue>& bound,
                                      tDBDataset* rows, bool wantColumnHeaders)
{
    tScopedLock lock(mGetDatabaseLock());
    if (rows != nullptr)
        rows->mClear();
    return fConnection != nullptr && fConnection->mSqlQuery(sql, bound, rows, wantColumnHeaders);
}

int32_t tKVDDatabaseInterface::mGetNumEntries()
{
    tScopedLock lock(mGetDatabaseLock());
    const tSchema& schema = SchemaOf(fKind);
    if (fConnection == nullptr || schema.fCount == 0)
        return 0;
    // A failed count also returns 0, the same as an empty table.
    const std::string sql = std::string("SELECT COUNT(UNIQUE_ID) FROM ") + schema.fTable + ";";
    tDBDataset rows;
    if (!mQuery(sql.c_str(), nullptr, &rows) || rows.mGetNumRows() != 1)
        return 0;
    return static_cast<int32_t>(rows.mGetInt(0, 0));
}

void tKVDDatabaseInterface::mGetDateLastUpdated(tString& out)
{
    tScopedLock lock(mGetDatabaseLock());
    out = tString();
    tDBDataset rows;
    // Reads the first version row only.
    if (mQuery(kLastUpdatedQuery, nullptr, &rows) && rows.mGetNumRows() > 0)
        SetFromUTF8(out, rows.mGetUTF8CharStr(0, 0));
}

bool tKVDDatabaseInterface::mSetDateLastUpdate()
{
    tScopedLock lock(mGetDatabaseLock());
    // Stamps every row of VersionTable.
    return mQuery(kSetLastUpdatedQuery, nullptr, nullptr);
}

tString tKVDDatabaseInterface::mGetErrorString()
{
    tScopedLock lock(mGetDatabaseLock());
    if (fConnection == nullptr)
        return tString();
    // The connection's latest error text, or otherwise the one saved when the file turned out
    // unusable.
    return fConnection->mGetErrorText().mIsEmpty() ? fUnusableText
                                                   : fConnection->mGetErrorText();
}

bool tKVDDatabaseInterface::mIsInErrorState()
{
    tScopedLock lock(mGetDatabaseLock());
    // Without a connection this is false: a missing file is not reported as an error state.
    return fConnection != nullptr &&
           (fConnection->mIsInErrorState() || !fUnusableText.mIsEmpty());
}

long long tKVDDatabaseInterface::mGetLastInsertedUniqueID()
{
    tScopedLock lock(mGetDatabaseLock());
    return fConnection != nullptr ? fConnection->mGetLastInsertedUniqueID() : 0;
}

// Rows

int tKVDDatabaseInterface::mFindColumn(const tString& name)
{
    // Copied out, so that the caller's string keeps its storage.
    char text[kMaxColumnName];
    // Copied into 64 bytes; a copy that is cut short or whose length differs from the string's own
    // (e.g. an embedded NUL) is no column.
    bool complete = false;
    name.mCharStr(int(sizeof(text)), text, complete);
    const size_t length = std::strlen(text);
    if (!complete || long(length) != name.mStrLen())
        return -1;
    return SchemaOf(fKind).mFind(text, length);
}

bool tKVDDatabaseInterface::mResolveColumns(const std::vector<tString>& columns,
                                            std::vector<int>& positions)
{
    const tSchema& schema = SchemaOf(fKind);
    positions.clear();
    // Marks positions already named, so {"EXTRA_INFO","extra_info"} is refused as the same column
    // twice and nothing is written.
    std::vector<bool> named(size_t(schema.fCount), false);
    for (const tString& column : columns)
    {
        const int position = mFindColumn(column);
        if (position < 0 || named[size_t(position)])
        {
            qLog("%s of %s: the column \"%s\" %s; nothing was written", schema.fTable,
                 UTF8Of(fPath).c_str(), UTF8Of(column).c_str(),
                 position < 0 ? "is not in the table" : "is named twice");
            return false;
        }
        named[size_t(position)] = true;
        positions.push_back(position);
    }
    return true;
}

namespace
{

// The columns' names in the schema's spelling, each followed by after, with
// commas between.
void AppendColumns(std::string& sql, const tSchema& schema, const std::vector<int>& positions,
                   const char* after)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        if (i > 0)
            sql += ',';
        // The schema's spelling is used, so text from callers never becomes part of the SQL; only
        // positions cross over.
        sql += schema.fColumns[positions[i]].fName;
        sql += after;
    }
}

} // namespace

bool tKVDDatabaseInterface::mInsertRow(const std::vector<int>& positions,
                                       std::vector<tDBValue>& values)
{
    const tSchema& schema = SchemaOf(fKind);
    // e.g. positions {1,2} give "INSERT INTO DownloadHistoryTable
    // (BOOK_PAGEVALE_ID,DOWNLOAD_STATUS) VALUES (?,?);".
    std::string sql = std::string("INSERT INTO ") + schema.fTable + " (";
    AppendColumns(sql, schema, positions, "");
    sql += ") VALUES (";
    for (size_t i = 0; i < positions.size(); ++i)
        sql += i > 0 ? ",?" : "?";
    sql += ");";
    return mQuery(sql.c_str(), &values, nullptr);
}

bool tKVDDatabaseInterface::mUpdateRow(long long id, const std::vector<int>& positions,
                                       std::vector<tDBValue>& values)
{
    const tSchema& schema = SchemaOf(fKind);
    std::string sql = std::string("UPDATE ") + schema.fTable + " SET ";
    AppendColumns(sql, schema, positions, " = ?");
    sql += " WHERE UNIQUE_ID = ?;";
    // The id is appended last to match the WHERE placeholder, which is why values is not const.
    values.emplace_back(id);
    return mQuery(sql.c_str(), &values, nullptr);
}

bool tKVDDatabaseInterface::mBindRow(const std::vector<tString>& columns,
                                     const std::vector<tString>& values,
                                     std::vector<int>& positions, std::vector<tDBValue>& bound)
{
    // Refused without a connection, when no columns are given, or when the counts of columns and
    // values differ.
    if (fConnection == nullptr || columns.empty() || columns.size() != values.size() ||
        !mResolveColumns(columns, positions))
        return false;
    // Room for the row id of an update.
    bound.reserve(values.size() + 1);
    for (const tString& value : values)
        bound.emplace_back(value);
    return true;
}

bool tKVDDatabaseInterface::mAddNewTableEntry(const std::vector<tString>& columns,
                                              const std::vector<tString>& values)
{
    tScopedLock lock(mGetDatabaseLock());
    std::vector<int> positions;
    std::vector<tDBValue> bound;
    // The lock is held across both resolving and writing.
    return mBindRow(columns, values, positions, bound) && mInsertRow(positions, bound);
}

bool tKVDDatabaseInterface::mUpdateTableEntry(long long id, const std::vector<tString>& columns,
                                              const std::vector<tString>& values)
{
    tScopedLock lock(mGetDatabaseLock());
    std::vector<int> positions;
    std::vector<tDBValue> bound;
    return mBindRow(columns, values, positions, bound) && mUpdateRow(id, positions, bound);
}

bool tKVDDatabaseInterface::mUpdateOne(long long id, const tString& column, tDBValue&& value)
{
    tScopedLock lock(mGetDatabaseLock());
    std::vector<int> positions;
    if (fConnection == nullptr || !mResolveColumns({column}, positions))
        return false;
    std::vector<tDBValue> bound;
    // Room for the value and the row id that mUpdateRow appends.
    bound.reserve(2);
    bound.push_back(std::move(value));
    return mUpdateRow(id, positions, bound);
}

bool tKVDDatabaseInterface::mUpdateTableEntry(long long id, const tString& column,
                                              const tString& value)
{
    return mUpdateOne(id, column, tDBValue(value));
}

bool tKVDDatabaseInterface::mUpdateTableEntry(long long id, const tString& column,
                                              long long value)
{
    return mUpdateOne(id, column, tDBValue(value));
}

bool tKVDDatabaseInterface::mUpdateTableEntry(long long id, const tString& column, double value)
{
    // Six decimals as printf writes them, so the stored number is the one a
    // person reading it back sees.
    char text[400];
    // Rounds to six decimals, e.g. 2.0000004 becomes "2.000000" and so 2.0; the 400 bytes hold
    // even the largest double, which has 309 integer digits.
    std::snprintf(text, sizeof(text), "%.6f", value);
    return mUpdateOne(id, column, tDBValue(std::strtod(text, nullptr)));
}

const tDBDataset* tKVDDatabaseInterface::mReadCell(long long id, const tString& column,
                                                   tDBDataset& rows)
{
    std::vector<int> positions;
    if (fConnection == nullptr || !mResolveColumns({column}, positions))
        return nullptr;
    const tSchema& schema = SchemaOf(fKind);
    const std::string sql = std::string("SELECT ") + schema.fColumns[positions[0]].fName +
                            " FROM " + schema.fTable + " WHERE UNIQUE_ID = ?;";
    const std::vector<tDBValue> bound{tDBValue(id)};
    // Exactly one row and one column are required; an id with no row gives null.
    if (!mQuery(sql.c_str(), &bound, &rows) || rows.mGetNumRows() != 1 ||
        rows.mGetNumColumns() != 1)
        return nullptr;
    return &rows;
}

bool tKVDDatabaseInterface::mGetDataString(long long id, const tString& column, tString& out)
{
    tScopedLock lock(mGetDatabaseLock());
    out = tString();
    tDBDataset rows;
    const tDBDataset* cell = mReadCell(id, column, rows);
    // Only a text cell counts; a NULL or number leaves out empty and returns false.
    if (cell == nullptr || cell->mGetType(0, 0) != tDBValue::kText)
        return false;
    SetFromUTF8(out, cell->mGetUTF8CharStr(0, 0));
    return true;
}

bool tKVDDatabaseInterface::mGetDataInt64(long long id, const tString& column, long long& out)
{
    tScopedLock lock(mGetDatabaseLock());
    out = 0;
    tDBDataset rows;
    const tDBDataset* cell = mReadCell(id, column, rows);
    // Only an integer cell counts; anything else leaves out at 0.
    if (cell == nullptr || cell->mGetType(0, 0) != tDBValue::kInteger)
        return false;
    out = cell->mGetInt(0, 0);
    return true;
}

bool tKVDDatabaseInterface::mGetDataDouble(long long id, const tString& column, double& out)
{
    tScopedLock lock(mGetDatabaseLock());
    out = 0.0;
    tDBDataset rows;
    const tDBDataset* cell = mReadCell(id, column, rows);
    // Only a real-number cell counts, so an integer stored in the column reads as failure.
    if (cell == nullptr || cell->mGetType(0, 0) != tDBValue::kDouble)
        return false;
    out = cell->mGetDouble(0, 0);
    return true;
}

// Title XML

void tKVDDatabaseInterface::mAddEntriesFromXMLData(const char* xml, bool onlyIfEmpty)
{
    tScopedLock lock(mGetDatabaseLock());
    // Since a failed count also reads as 0, the import then goes ahead.
    if (onlyIfEmpty && mGetNumEntries() > 0)
        return;
    const tSchema& schema = SchemaOf(fKind);
    if (xml == nullptr || fConnection == nullptr || schema.fCount == 0)
        return;

    // The parser is told how to step over the text. A document is read as
    // UTF-8 unless its declaration names another encoding or its bytes are not
    // UTF-8 (8-bit text under a declaration without an encoding); each byte is
    // then one character.
    size_t length = std::strlen(xml);
    // A UTF-8 byte-order mark is skipped before any check.
    if (length >= 3 && std::memcmp(xml, "\xEF\xBB\xBF", 3) == 0)
    {
        xml += 3;
        length -= 3;
    }
    // Eight-bit when the declaration names another encoding, or when the scan stops on malformed
    // UTF-8.
    const bool eightBit =
        DeclaresEightBitText(xml, length) ||
        qScanUTF8(reinterpret_cast<const uint8_t*>(xml), length, SIZE_MAX).fStop ==
            eUTF8Stop::kMalformed;
    const std::string path = UTF8Of(fPath);
    // Checked before parsing, with the step rule matching the chosen encoding.
    if (!qXmlNestingWithin(xml, length, eightBit ? kXmlStepsBytes : kXmlStepsUTF8))
    {
        qLog("title XML for %s of %s nests too deeply; nothing was imported", schema.fTable,
             path.c_str());
        return;
    }
    TiXmlDocument document;
    document.Parse(xml, nullptr, eightBit ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8);
    if (document.Error())
    {
        qLog("title XML for %s of %s is malformed (%s, line %d, column %d); nothing was imported",
             schema.fTable, path.c_str(), document.ErrorDesc(), document.ErrorRow(),
             document.ErrorCol());
        return;
    }
    // A root element named Titles must hold at least one Title; the loop then takes every
    // following sibling element as a title, whatever its name.
    const TiXmlElement* titles = document.FirstChildElement("Titles");
    const TiXmlElement* first = titles != nullptr ? titles->FirstChildElement("Title") : nullptr;
    if (first == nullptr)
        return;

    // The savepoint's result is ignored; the release below decides whether the rows are kept.
    mQuery(kBeginImport, nullptr, nullptr);
    long count = 0;
    long skipped = 0;
    // Per column: its value and whether the title named it.
    std::vector<tString> values(size_t(schema.fCount));
    // Reused for each title; present is reset per title, so values left from an earlier title are
    // never read.
    std::vector<bool> present(size_t(schema.fCount));
    std::vector<int> positions;
    std::vector<tDBValue> bound;
    tString text;
    for (const TiXmlElement* title = first; title != nullptr; title = title->NextSiblingElement())
    {
        ++count;
        std::fill(present.begin(), present.end(), false);
        for (const TiXmlElement* element = title->FirstChildElement(); element != nullptr;
             element = element->NextSiblingElement())
        {
            const char* value = TextOf(element);
            // Missing text, empty text and "N/A" all count as not given.
            if (value == nullptr || *value == 0 || std::strcmp(value, "N/A") == 0)
                continue;
            // SQL takes column names in any case, so two spellings are one column.
            const std::string& name = element->ValueStr();
            // Elements that name no column are ignored.
            const int position = schema.mFind(name.data(), name.size());
            if (position < 0)
                continue;
            const long size = static_cast<long>(std::strlen(value));
            if (eightBit)
                text.mSetString(value, size, kStringEncodingChar);
            else
                text.mSetString(reinterpret_cast<const unsigned char*>(value), size);
            tString& joined = values[size_t(position)];
            // A repeated element is joined with "|", e.g. two ARTIST elements "A" and "B" give
            // "A|B".
            if (present[size_t(position)])
            {
                joined.mAppendString("|");
                joined.mAppendString(text);
            }
            else
            {
                joined = text;
                present[size_t(position)] = true;
            }
        }
        positions.clear();
        bound.clear();
        // Columns are collected in schema order, whatever order the XML used.
        for (int column = 0; column < schema.fCount; ++column)
        {
            if (!present[size_t(column)])
                continue;
            positions.push_back(column);
            bound.emplace_back(values[size_t(column)]);
        }
        // A title with no usable value, or whose insert fails, is counted as skipped; the other
        // titles are still inserted.
        if (positions.empty() || !mInsertRow(positions, bound))
            ++skipped;
    }
    if (!mQuery(kEndImport, nullptr, nullptr))
    {
        // The error text is taken before the rollback can replace it.
        const std::string error = UTF8Of(fConnection->mGetErrorText());
        // ROLLBACK TO leaves the savepoint open, so the RELEASE after it closes it, keeping no row
        // from this import.
        mQuery(kUndoImport, nullptr, nullptr);
        mQuery(kEndImport, nullptr, nullptr);
        qLog("the titles for %s of %s could not be stored: %s", schema.fTable, path.c_str(),
             error.c_str());
        return;
    }
    // Skipped titles are reported once, out of the total count.
    if (skipped > 0)
        qLog("%ld of %ld titles for %s of %s were not imported: no value, or the insert failed",
             skipped, count, schema.fTable, path.c_str());
}
