# The program at rest on a book against a bare SDL program that waits for
# events. Needs a display: xvfb-run build/release/bench/ProgramIdleBench
if(TARGET ComicReader)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  ostrel_benchmark(ProgramIdleBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgramIdleBench.cpp
                   DEPS OstrelArchives OstrelImageCodecs OstrelIOInterface SDL2::SDL2 OpenGL::GL)
  target_compile_definitions(ProgramIdleBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(ProgramIdleBench ComicReader)
endif()
