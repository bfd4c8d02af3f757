# The library screen in the application: the main game loop on the headless
# platform with the recording renderer, the built application folder, titles
# the tests give the catalogue and comics they write.
ostrel_test(AppLibraryScreenTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/tLibraryScreenTests.cpp
    tests/tLibraryDownloadsTabTests.cpp
  DEPS AppLibrary AppStore AppReader AppControlLibrary AppSpine AppComicBook OstrelArchives
       OstrelImageCodecs OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppLibraryScreenTests)
  target_include_directories(AppLibraryScreenTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppLibraryScreenTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppLibraryScreenTests ComicReaderAppFolder)
endif()
