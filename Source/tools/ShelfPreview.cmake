# The reader's authored shelf filled in code to be looked at: the scene shared
# with the shelf's pixel tests, and a program that draws it into a PNG through
# the real renderer (run it under the virtual X server).
ostrel_library(AppShelfPreview
  SOURCES tShelfPreview.h tShelfPreview.cpp
  DEPS AppReader OstrelUILayoutFiles OstrelUserInterface OstrelImage)
ostrel_executable(RenderShelfToPNG SOURCES RenderShelfToPNG.cpp
  DEPS AppShelfPreview AppControlLibrary OstrelUIFrameToPNG OstrelPlatform)
target_compile_definitions(RenderShelfToPNG PRIVATE
  COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
add_dependencies(RenderShelfToPNG ComicReaderAppFolder)
