# The download panels on the UI kit's manager, and the content feeds against the
# local content server, each test in a HOME and private cache folder of its own.
ostrel_test(AppStartScreenTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIManagerFixture.cpp
    tests/support/tStartupFeedFixture.h
    tests/tDownloadPanelControlsTests.cpp
    tests/tContentServerTests.cpp
    tests/tStartupDocumentsTests.cpp
    tests/tStartupParsersTests.cpp
    tests/tStartupImagesTests.cpp
    tests/tStartupWorkersTests.cpp
  DEPS AppStartScreen AppTestLocalServices OstrelArchives OstrelImageCodecs OstrelUITestKit
  LABEL app)
if(TARGET AppStartScreenTests)
  target_include_directories(AppStartScreenTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests" "${CMAKE_CURRENT_SOURCE_DIR}/tests")
endif()
