# Store books written by the tests' book writer: the index files, the hot
# spots of their pages, the books and chapters, damaged indexes, and books
# made to cost as much as they can.
ostrel_test(AppStoreBookTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/support/tStoreBookWriter.h
    tests/support/tMemoryFileObject.h
    tests/tKVDIndexTests.cpp
    tests/tHotSpotTests.cpp
    tests/tFolderComicBookTests.cpp
    tests/tStoreBookDamageTests.cpp
    tests/tHostileBookTests.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs
  LABEL app)
target_include_directories(AppStoreBookTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
