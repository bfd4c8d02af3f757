# The slide viewer on the UI kit's manager, its frames stepped on a test clock.
ostrel_test(AppSlideViewerTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.cpp
    tests/tSlideViewerTests.cpp
  DEPS AppStartScreen AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppSlideViewerTests)
  target_include_directories(AppSlideViewerTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
endif()

# Its covers drawn mid-move by the real renderer under the virtual X server.
ostrel_test(AppSlideViewerPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tSlideViewerPixelTests.cpp
  DEPS AppStartScreen AppSpine OstrelUserInterface OstrelUITestKit OstrelPlatform
  LABEL app)
if(TARGET AppSlideViewerPixelTests)
  target_include_directories(AppSlideViewerPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppSlideViewerPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppSlideViewerPixelTests ComicReaderAppFolder)
endif()
