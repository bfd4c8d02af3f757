# A folder of 1,000 generated CBZ files imported into a fresh library, rows and
# covers, against bare minizip, libjpeg-turbo, FreeImage and SQLite, with a
# frame loop on the main thread meanwhile.
find_package(JPEG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(FreeImage REQUIRED)
ostrel_benchmark(LibraryImportBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryImportBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppLibrary AppComicBook OstrelArchives OstrelImageCodecs FreeImage::FreeImage
       JPEG::JPEG SQLite::SQLite3)
target_include_directories(LibraryImportBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
