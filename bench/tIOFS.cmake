ostrel_benchmark(tIOFSBench
  SOURCES tIOFSBench.cpp
  DEPS OstrelIOInterface)
