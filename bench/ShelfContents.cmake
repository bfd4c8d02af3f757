# Rebuilding the reader's page shelf of 300 icons as the start page rebuilds
# it, drawn by the real renderer: default covers and read thumbnails against
# the icon bar's bare icons.
# Needs a display: xvfb-run build/release/bench/ShelfContentsBench
ostrel_benchmark(ShelfContentsBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShelfContentsBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
  DEPS AppShelfPreview AppReader AppComicBook AppControlLibrary OstrelUserInterface
       OstrelPlatform OstrelGraphics)
target_include_directories(ShelfContentsBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
target_compile_definitions(ShelfContentsBench PRIVATE
  COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
add_dependencies(ShelfContentsBench ComicReaderAppFolder)
