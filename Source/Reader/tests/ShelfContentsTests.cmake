# What the shelf shows and the bookmarks panel, on the UI kit's manager with
# the built skin's layouts: books written by the tests, a stand-in reading
# screen, and for the export a stand-in dialog program first on the path.
ostrel_test(AppShelfContentsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.cpp
    tests/tShelfTestFixture.h
    tests/tShelfContentsTestSupport.h
    tests/tReaderShelfTests.cpp
    tests/tBookmarkTests.cpp
    tests/tBookmarkExportTests.cpp
  DEPS AppShelfPreview AppReader AppComicBook OstrelArchives OstrelImageCodecs OstrelUILayoutFiles
       OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppShelfContentsTests)
  target_include_directories(AppShelfContentsTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
  target_compile_definitions(AppShelfContentsTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppShelfContentsTests ComicReaderAppFolder)
endif()
