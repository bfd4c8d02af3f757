ostrel_fuzz_target(tComicBookUserDataFuzz
  SOURCES tComicBookUserDataFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
  DEPS AppComicBook)
