# Page thumbnails and opening books for reading, against bare libjpeg-turbo and
# minizip.
find_package(JPEG REQUIRED)
ostrel_benchmark(ComicBookBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ComicBookBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs JPEG::JPEG)
target_include_directories(ComicBookBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
