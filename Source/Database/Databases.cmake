# The application's database files: schema, row operations and title XML, and
# the download history on them. The download history reaches its interface
# through the globals, which hold the interfaces: the two libraries link each
# other.
list(APPEND AppDatabase_SOURCES
  tKVDDatabaseInterface.h tKVDDatabaseInterface.cpp
  tDownloadHistoryDatabaseTable.h tDownloadHistoryDatabaseTable.cpp)
list(APPEND AppDatabase_DEPS OstrelDatabase OstrelFiles OstrelStringsAndText
     OstrelSystemInterface AppSpine)
find_package(PkgConfig REQUIRED)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
list(APPEND AppDatabase_SYSTEM_DEPS PkgConfig::TINYXML)
