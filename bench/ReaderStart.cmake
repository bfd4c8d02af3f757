# The program started on a book, from its start to the first frame showing the
# book's first page, against a bare program that inflates, decodes and shows
# that page in an SDL window. Needs a display: xvfb-run build/release/bench/ReaderStartBench
if(TARGET ComicReader)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  find_package(JPEG REQUIRED)
  ostrel_benchmark(ReaderStartBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReaderStartBench.cpp
                   DEPS OstrelArchives OstrelImageCodecs OstrelIOInterface SDL2::SDL2 OpenGL::GL
                        JPEG::JPEG)
  target_compile_definitions(ReaderStartBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(ReaderStartBench ComicReader)
endif()
