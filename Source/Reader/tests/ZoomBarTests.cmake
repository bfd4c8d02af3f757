# The zoom bar: its arithmetic alone, and the control on the UI kit's manager
# with recording graphics and textures, made from the authored template.
ostrel_test(AppZoomBarTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tZoomBarTestFixture.h
    tests/qZoomBarGeometryTests.cpp
    tests/tZoomBarTests.cpp
    tests/tZoomBarDrawingTests.cpp
    tests/tZoomBarInputTests.cpp
  DEPS AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppZoomBarTests)
  target_include_directories(AppZoomBarTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
  target_compile_definitions(AppZoomBarTests PRIVATE
    COMIC_READER_SKIN_FOLDER="${PROJECT_SOURCE_DIR}/Source/AppFolder/Skins/Midnight")
endif()

# The bar drawn by the real renderer under the virtual X server with the
# built skin's pictures.
ostrel_test(AppZoomBarPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tZoomBarPixelTests.cpp
  DEPS AppControlLibrary AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
       OstrelPlatform
  LABEL app)
if(TARGET AppZoomBarPixelTests)
  target_include_directories(AppZoomBarPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppZoomBarPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppZoomBarPixelTests ComicReaderAppFolder)
endif()
