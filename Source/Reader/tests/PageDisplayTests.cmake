# The page display and its caching thread on the UI kit's manager and
# recording graphics interface: pictures of known sizes, the loader's pages
# from books the tests write, and waits that end.
ostrel_test(AppReaderPageDisplayTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.cpp
    tests/tPageDisplayTestSupport.h
    tests/tPageTurnValues.h
    tests/tPageDisplayTests.cpp
    tests/tPageDisplayLoadingTests.cpp
    tests/tPageDisplayLayoutTests.cpp
    tests/tPageDisplayTurnTests.cpp
    tests/tPageDisplayTurnFrameTests.cpp
    tests/tPageDisplayDrawingTests.cpp
    tests/tPageDisplayStandInTests.cpp
  DEPS AppReader AppComicBook OstrelArchives OstrelImageCodecs OstrelUserInterface
       OstrelUITestKit
  LABEL app)
if(TARGET AppReaderPageDisplayTests)
  target_include_directories(AppReaderPageDisplayTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()

# The page display drawn by its renderer in a window of the virtual X server:
# a chapter of solid-colour pages, its slots read back pixel by pixel.
ostrel_test(AppReaderPageDisplayPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tPageDisplayTestSupport.h
    tests/tPageDisplayPixelTests.cpp
  DEPS AppReader AppComicBook OstrelArchives OstrelImageCodecs OstrelUserInterface
       OstrelUITestKit OstrelPlatform
  LABEL app)
if(TARGET AppReaderPageDisplayPixelTests)
  target_include_directories(AppReaderPageDisplayPixelTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit")
  target_compile_definitions(AppReaderPageDisplayPixelTests PRIVATE
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
endif()
