# Turning through a chapter of large pages in the page display, drawn by the
# real renderer: a turn's frame against an unchanged one.
# Needs a display: xvfb-run build/release/bench/PageTurnBench
ostrel_benchmark(PageTurnBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PageTurnBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppReader AppComicBook OstrelArchives OstrelUserInterface OstrelPlatform OstrelGraphics)
target_include_directories(PageTurnBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
