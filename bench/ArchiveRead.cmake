ostrel_benchmark(ArchiveReadBench
  SOURCES ArchiveReadBench.cpp
  DEPS OstrelArchives)
