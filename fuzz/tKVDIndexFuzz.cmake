ostrel_fuzz_target(tKVDIndexFuzz
  SOURCES tKVDIndexFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppComicBook)
