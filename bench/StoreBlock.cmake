# A catalogue block of 200 titles taken in by the store screen (the tab's
# records and the store table's rows) against a bare TinyXML parse and 200
# bound SQLite inserts.
find_package(SQLite3 REQUIRED)
ostrel_benchmark(StoreBlockBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/StoreBlockBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppStore AppLibrary AppDatabase OstrelArchives SQLite::SQLite3)
target_include_directories(StoreBlockBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
