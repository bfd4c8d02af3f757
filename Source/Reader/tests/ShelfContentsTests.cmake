# What the shelf shows and the bookmarks panel, on the UI kit's manager with
# the built skin's layouts: books written by the tests, a stand-in reading
# screen, and for the export a stand-in dialog program first on the path.
ostrel_test(AppShelfContentsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tShelfTestFixture.h
    tests/tFakeReader.h
    tests/tShelfContentsTestSupport.h
    tests/tReaderShelfTests.cpp
    tests/tBookmarkTests.cpp
    tests/tBookmarkExportTests.cpp
  DEPS AppShelfPreview AppReader AppComicBook OstrelArchives OstrelImageCodecs OstrelUILayoutFiles
       OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppShelfContentsTests)
  target_include_directories(AppShelfContentsTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
  target_compile_definitions(AppShelfContentsTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppShelfContentsTests ComicReaderAppFolder)
endif()

# The page area with the shelf filled with titles, the mode popup, the
# bookmarks panel and the open list of bookmarks, drawn by the real renderer
# under the virtual X server with the built skin.
ostrel_test(AppShelfContentsPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tShelfPixelFixture.h
    tests/tFakeReader.h
    tests/tShelfContentsPixelTests.cpp
  DEPS AppShelfPreview AppReader AppControlLibrary OstrelUILayoutFiles OstrelUserInterface
       OstrelUITestKit OstrelPlatform
  LABEL app)
if(TARGET AppShelfContentsPixelTests)
  target_include_directories(AppShelfContentsPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppShelfContentsPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppShelfContentsPixelTests ComicReaderAppFolder)
endif()

# The shelf's contents and the bookmarks in the application's reader: the
# main game loop on the headless platform with the recording renderer and the
# built application folder, as the reader screen's own tests run it.
ostrel_test(AppReaderScreenShelfTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/tReaderScreenTestFixture.h
    tests/tFakeReader.h
    tests/tReaderScreenShelfTests.cpp
  DEPS AppReader AppControlLibrary AppSpine AppComicBook OstrelArchives OstrelImageCodecs
       OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppReaderScreenShelfTests)
  target_include_directories(AppReaderScreenShelfTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppReaderScreenShelfTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppReaderScreenShelfTests ComicReaderAppFolder)
endif()
