# The reader's zoom in the application: its bar and menu, buttons and keys,
# page changes and the bar closed for good, panel turns and the two-page view,
# on the headless platform with the recording renderer and the built
# application folder.
ostrel_test(AppReaderZoomTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/tReaderScreenTestFixture.h
    tests/tReaderScreenZoomTests.cpp
    tests/tReaderScreenZoomInputTests.cpp
  DEPS AppReader AppControlLibrary AppSpine AppComicBook OstrelArchives OstrelImageCodecs
       OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppReaderZoomTests)
  target_include_directories(AppReaderZoomTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppReaderZoomTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppReaderZoomTests ComicReaderAppFolder)
endif()
