ostrel_fuzz_target(tHTMLTextFuzz
  SOURCES tHTMLTextFuzz.cpp
  DEPS OstrelHTML)
