ostrel_fuzz_target(tSoundDataFuzz
  SOURCES tSoundDataFuzz.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
  DEPS OstrelSound)
