# The page display and its caching thread on the UI kit's manager and
# recording graphics interface: pictures of known sizes, the loader's pages
# from books the tests write, and waits that end.
ostrel_test(AppReaderPageDisplayTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tUIManagerFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tUIManagerFixture.cpp
    tests/tPageDisplayTestSupport.h
    tests/tPageDisplayTests.cpp
    tests/tPageDisplayLoadingTests.cpp
    tests/tPageDisplayLayoutTests.cpp
    tests/tPageDisplayTurnTests.cpp
    tests/tPageDisplayDrawingTests.cpp
  DEPS AppReader AppComicBook OstrelArchives OstrelImageCodecs OstrelUserInterface
       OstrelUITestKit
  LABEL app)
if(TARGET AppReaderPageDisplayTests)
  target_include_directories(AppReaderPageDisplayTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()
