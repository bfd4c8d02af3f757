# The start-up and the developer tools, driven through the engine on the
# headless platform in application folders of the tests' own.
ostrel_test(AppStartupTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tStartUpFixture.h
    tests/tMainGameLoopStartupTests.cpp
    tests/tMainGameLoopToolsTests.cpp
  DEPS AppSpine
  LABEL spine)
target_include_directories(AppStartupTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
