ostrel_fuzz_target(tIFFParserFuzz
  SOURCES tIFFParserFuzz.cpp
  DEPS OstrelDatabase)
