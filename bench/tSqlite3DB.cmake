find_package(SQLite3 REQUIRED)
ostrel_benchmark(tSqlite3DBBench
  SOURCES tSqlite3DBBench.cpp
  DEPS OstrelDatabase SQLite::SQLite3)
