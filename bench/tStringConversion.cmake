ostrel_benchmark(tStringConversionBench
  SOURCES tStringConversionBench.cpp
  DEPS OstrelStringsAndText)
