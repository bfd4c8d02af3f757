# The store screen: its cart and wish list, rows and rules on controls of the
# tests' own, and the whole screen in the program on the built application
# folder against the local store servers.
ostrel_test(AppStoreScreenTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tStoreCartTests.cpp
  DEPS AppStore AppLibrary AppSpine AppControlLibrary OstrelArchives OstrelDatabase
       OstrelImageCodecs OstrelUserInterface OstrelUITestKit
  LABEL store)
if(TARGET AppStoreScreenTests)
  target_include_directories(AppStoreScreenTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests" "${CMAKE_CURRENT_SOURCE_DIR}/tests")
endif()

# The store screen in the program on the built application folder.
ostrel_test(AppStoreScreenViewTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/support/tStoreScreenFixture.h
    tests/tStoreScreenTests.cpp
  DEPS AppStore AppLibrary AppReader AppControlLibrary AppSpine AppComicBook AppTestLocalServices
       OstrelArchives OstrelImageCodecs OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppStoreScreenViewTests)
  target_include_directories(AppStoreScreenViewTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  target_compile_definitions(AppStoreScreenViewTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppStoreScreenViewTests ComicReaderAppFolder)
endif()
