# The program from its start to the first frame showing the start screen's three
# panels with their content (feeds cached, the local content server answering),
# against the program opening on the bare shell. Needs a display:
# xvfb-run build/release/bench/StartScreenBench
if(TARGET ComicReader AND TARGET AppTestLocalServices)
  ostrel_benchmark(StartScreenBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartScreenBench.cpp
                   DEPS AppTestLocalServices)
  target_include_directories(StartScreenBench PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(StartScreenBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(StartScreenBench ComicReader)
endif()
