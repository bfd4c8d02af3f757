# The shelf on the UI kit's manager with recording graphics: its parts, sizes,
# magnification, scrolling, coasting, hiding, and its icons' drawing.
ostrel_test(AppShelfTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests/tButtonTestFixture.cpp
    tests/tShelfTestFixture.h
    tests/tIconBarTests.cpp
    tests/tIconBarMotionTests.cpp
    tests/tIconButtonTests.cpp
  DEPS AppReader OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppShelfTests)
  target_include_directories(AppShelfTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
endif()
