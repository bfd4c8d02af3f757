# The database files on folders of the tests' own: schema and versions, row
# operations, title XML, the download history, and two threads at once.
ostrel_test(AppDatabaseTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tDatabaseTestFixture.h
    tests/tKVDDatabaseInterfaceTests.cpp
    tests/tTitleXMLTests.cpp
    tests/tDownloadHistoryDatabaseTableTests.cpp
  DEPS AppDatabase
  LABEL library)
