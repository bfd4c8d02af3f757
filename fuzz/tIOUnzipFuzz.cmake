ostrel_fuzz_target(tIOUnzipFuzz
  SOURCES tIOUnzipFuzz.cpp
  DEPS OstrelArchives)
