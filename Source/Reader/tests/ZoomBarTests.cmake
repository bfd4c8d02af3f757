# The zoom bar: its arithmetic alone, and the control on the UI kit's manager
# with recording graphics and textures, made from the authored template.
ostrel_test(AppZoomBarTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.cpp
    tests/tZoomBarTestFixture.h
    tests/qZoomBarGeometryTests.cpp
    tests/tZoomBarTests.cpp
    tests/tZoomBarDrawingTests.cpp
    tests/tZoomBarInputTests.cpp
  DEPS AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppZoomBarTests)
  target_include_directories(AppZoomBarTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
  target_compile_definitions(AppZoomBarTests PRIVATE
    COMIC_READER_SKIN_FOLDER="${PROJECT_SOURCE_DIR}/Source/AppFolder/Skins/Midnight")
endif()
