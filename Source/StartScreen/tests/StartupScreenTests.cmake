# The start screen in the application: the main game loop on the headless
# platform with the recording renderer, the built application folder and the
# feeds from the local content server.
ostrel_test(AppStartupScreenTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    ${PROJECT_SOURCE_DIR}/Source/Reader/tests/tReaderScreenTestFixture.h
    tests/tStartupScreenTests.cpp
  DEPS AppStartScreen AppReader AppControlLibrary AppSpine AppComicBook AppTestLocalServices
       OstrelArchives OstrelImageCodecs OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppStartupScreenTests)
  target_include_directories(AppStartupScreenTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppStartupScreenTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppStartupScreenTests ComicReaderAppFolder)
endif()
