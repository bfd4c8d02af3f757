# The title browser on the UI kit's manager and recording renderer: a test
# screen derived from it over titles bound to rows of a library database of
# the test's own, built from test layouts and from the built skin's.
ostrel_test(AppTitleBrowserTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tPageNumberButtonTests.cpp
  DEPS AppLibrary AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL library)
if(TARGET AppTitleBrowserTests)
  target_include_directories(AppTitleBrowserTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
endif()
