# The shelf on the UI kit's manager with recording graphics: its parts, sizes,
# magnification, scrolling, coasting, hiding, and its icons' drawing.
ostrel_test(AppShelfTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tShelfTestFixture.h
    tests/tIconBarTests.cpp
    tests/tIconBarMotionTests.cpp
    tests/tIconButtonTests.cpp
  DEPS AppShelfPreview AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppShelfTests)
  target_include_directories(AppShelfTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
endif()

# The authored shelf filled as the developer tool fills it, drawn by the real
# renderer under the virtual X server with the built skin's pictures.
ostrel_test(AppShelfPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tShelfPixelFixture.h
    tests/tShelfPixelTests.cpp
  DEPS AppShelfPreview AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
       OstrelPlatform
  LABEL app)
if(TARGET AppShelfPixelTests)
  target_include_directories(AppShelfPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppShelfPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppShelfPixelTests ComicReaderAppFolder)
endif()
