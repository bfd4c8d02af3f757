# Opening books for reading and reading through them: the loader and the page
# display against minizip and libjpeg-turbo, and the memory they hold.
find_package(JPEG REQUIRED)
ostrel_benchmark(PageLoadingBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageLoadingBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppReader AppComicBook OstrelArchives OstrelUITestKit JPEG::JPEG)
target_include_directories(PageLoadingBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
