# The program from its start to the first frame showing the shell, against a bare
# SDL program that opens the same window and shows one cleared frame.
# Needs a display: xvfb-run build/release/bench/ShellStartBench
if(TARGET ComicReader)
  find_package(SDL2 REQUIRED)
  find_package(OpenGL REQUIRED)
  ostrel_benchmark(ShellStartBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShellStartBench.cpp
                   DEPS SDL2::SDL2 OpenGL::GL)
  target_compile_definitions(ShellStartBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(ShellStartBench ComicReader)
endif()
