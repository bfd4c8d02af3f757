# The reader's magnifier moved 200 times over a 2000 x 3000 page, drawn by the
# real renderer: what a step adds to an unchanged frame, median, against a bare
# upload of the visible part's size in the same run, at most twice it.
# Needs a display: xvfb-run build/release/bench/ZoomBarBench
ostrel_benchmark(ZoomBarBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZoomBarBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppReader OstrelUILayoutFiles OstrelUserInterface OstrelPlatform OstrelGraphics)
target_include_directories(ZoomBarBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
target_compile_definitions(ZoomBarBench PRIVATE
  COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
add_dependencies(ZoomBarBench ComicReaderAppFolder)
