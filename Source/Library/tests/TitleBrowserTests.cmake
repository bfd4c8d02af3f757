# The title browser on the UI kit's manager and recording renderer: a test
# screen derived from it over titles bound to rows of a library database of
# the test's own, built from test layouts and from the built skin's.
ostrel_test(AppTitleBrowserTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tTestDisplay.h
    tests/tTitleBrowserTestSupport.h
    tests/tPageNumberButtonTests.cpp
    tests/tComicDisplayBaseTests.cpp
    tests/tTitleSearchTests.cpp
    tests/tAuthoredTitleBrowserTests.cpp
  DEPS AppLibrary AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL library)
if(TARGET AppTitleBrowserTests)
  target_include_directories(AppTitleBrowserTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
  target_compile_definitions(AppTitleBrowserTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppTitleBrowserTests ComicReaderAppFolder)
endif()

# The browser over titles of the test's own database drawn by the real
# renderer under the virtual X server with the built skin.
ostrel_test(AppTitleBrowserPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tTestDisplay.h
    tests/tTitleBrowserPixelTests.cpp
  DEPS AppLibrary AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
       OstrelPlatform
  LABEL library)
if(TARGET AppTitleBrowserPixelTests)
  target_include_directories(AppTitleBrowserPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppTitleBrowserPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppTitleBrowserPixelTests ComicReaderAppFolder)
endif()
