ostrel_fuzz_target(tStartupFeedFuzz
  SOURCES tStartupFeedFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppStartScreen)
