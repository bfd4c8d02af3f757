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
