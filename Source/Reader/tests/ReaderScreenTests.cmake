# The reader screen in the application: the main game loop on the headless
# platform with the recording renderer, the built application folder, books
# the tests write and a stand-in file dialog.
ostrel_test(AppReaderScreenTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/tReaderScreenTestFixture.h
    tests/tReaderScreenOpeningTests.cpp
    tests/tReaderScreenHistoryTests.cpp
    tests/tReaderScreenModesTests.cpp
    tests/tReaderNavigationTestFixture.h
    tests/tReaderScreenNavigationTests.cpp
    tests/tPageTurnValues.h
    tests/tReaderScreenTurnTests.cpp
    tests/tReaderScreenRestTests.cpp
    tests/tReaderScreenUnreadableTests.cpp
    tests/tReaderScreenBurstTests.cpp
  DEPS AppReader AppControlLibrary AppSpine AppComicBook OstrelArchives OstrelImageCodecs
       OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppReaderScreenTests)
  target_include_directories(AppReaderScreenTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppReaderScreenTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppReaderScreenTests ComicReaderAppFolder)
endif()
