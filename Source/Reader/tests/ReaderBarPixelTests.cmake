# The reader's bottom bar drawn by the real renderer under the virtual X
# server with the built skin: a button's tooltip.
ostrel_test(AppReaderBarPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tReaderToolTipPixelTests.cpp
  DEPS AppControlLibrary AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
       OstrelPlatform
  LABEL app)
if(TARGET AppReaderBarPixelTests)
  target_include_directories(AppReaderBarPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppReaderBarPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppReaderBarPixelTests ComicReaderAppFolder)
endif()
