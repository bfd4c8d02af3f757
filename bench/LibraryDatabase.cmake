# A block of store titles imported into the store table, against TinyXML and
# one prepared SQLite insert per title.
find_package(SQLite3 REQUIRED)
ostrel_benchmark(LibraryDatabaseBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryDatabaseBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppDatabase SQLite::SQLite3)
target_include_directories(LibraryDatabaseBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
