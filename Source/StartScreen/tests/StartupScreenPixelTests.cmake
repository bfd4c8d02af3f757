# The start screen drawn by the real renderer under the virtual X server with
# the built skin, its feeds from the local content server.
ostrel_test(AppStartupScreenPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tStartupScreenPixelTests.cpp
  DEPS AppStartScreen AppControlLibrary AppTestLocalServices OstrelUILayoutFiles
       OstrelUserInterface OstrelUITestKit OstrelPlatform
  LABEL app)
if(TARGET AppStartupScreenPixelTests)
  target_include_directories(AppStartupScreenPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppStartupScreenPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppStartupScreenPixelTests ComicReaderAppFolder)
endif()
