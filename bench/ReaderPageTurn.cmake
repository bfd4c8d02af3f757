# Reading a book in the program, a Right key sent through XTest per page: a
# page turn from the key to the first frame showing the next page, and the
# memory held reading a 300-page book to its end.
# Needs a display with XTest: xvfb-run build/release/bench/ReaderPageTurnBench
if(TARGET ComicReader)
  find_package(X11 REQUIRED)
  ostrel_benchmark(ReaderPageTurnBench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderPageTurnBench.cpp
            ${PROJECT_SOURCE_DIR}/Source/tests/support/tXTestInput.cpp
    DEPS OstrelArchives OstrelImageCodecs OstrelIOInterface X11::X11 X11::Xtst)
  target_compile_definitions(ReaderPageTurnBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(ReaderPageTurnBench ComicReader)
endif()
