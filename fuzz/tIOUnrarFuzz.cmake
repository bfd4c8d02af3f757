ostrel_fuzz_target(tIOUnrarFuzz
  SOURCES tIOUnrarFuzz.cpp
  DEPS OstrelArchives)
