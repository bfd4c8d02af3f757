ostrel_fuzz_target(tComicBookUserDataFuzz
  SOURCES tComicBookUserDataFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppComicBook)
