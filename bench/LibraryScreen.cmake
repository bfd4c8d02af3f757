# The library screen of the program on 10,000 store books, inputs sent through
# XTest: next page, a sort-by button and a search, each from the input to the
# swap showing the change, against the mouse onto a button.
# Needs a display with XTest: xvfb-run build/release/bench/LibraryScreenBench
if(TARGET ComicReader)
  find_package(X11 REQUIRED)
  find_package(SQLite3 REQUIRED)
  ostrel_benchmark(LibraryScreenBench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/LibraryScreenBench.cpp
            ${PROJECT_SOURCE_DIR}/Source/tests/support/tXTestInput.cpp
            ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    DEPS AppLibrary OstrelIOInterface X11::X11 X11::Xtst SQLite::SQLite3)
  target_include_directories(LibraryScreenBench PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
  target_compile_definitions(LibraryScreenBench PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    COMIC_READER_PROGRAM="$<TARGET_FILE:ComicReader>")
  add_dependencies(LibraryScreenBench ComicReader)
endif()
