ostrel_fuzz_target(tKVDIndexFuzz
  SOURCES tKVDIndexFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
  DEPS AppComicBook)
