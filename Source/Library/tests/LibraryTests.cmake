# The title record, the sort modes and the catalogue with its cover thread, on
# folders and database files of the tests' own, comics and store books the
# tests write, and the UI kit's manager for the covers' bitmaps.
ostrel_test(AppLibraryTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.cpp
    tests/tLibraryTestSupport.h
    tests/tTitleDataTests.cpp
    tests/tComicBookLibraryTests.cpp
    tests/tCoverThreadTests.cpp
  DEPS AppLibrary AppComicBook OstrelArchives OstrelImageCodecs OstrelPlatform OstrelUITestKit
  LABEL library)
if(TARGET AppLibraryTests)
  target_include_directories(AppLibraryTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()
