# Screens, the shell and the frame: the main game loop on the headless
# platform with the UI kit's recording renderer, fixture screens from the
# screen factory and fixture layouts in application folders of the tests' own.
ostrel_test(AppShellTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tStartUpFixture.h
    tests/tShellTests.cpp
  DEPS AppSpine OstrelUITestKit
  LABEL spine)
target_include_directories(AppShellTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
