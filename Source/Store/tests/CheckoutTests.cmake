# The checkout window in the application: the main game loop on the headless
# platform with the recording renderer, the built application folder, the
# library screen, and the download manager against the local store servers.
ostrel_test(AppStoreCheckoutTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Source/Spine/tests/tStartUpFixture.h
    tests/support/tStoreWebFixture.h
    tests/tCheckoutWindowTests.cpp
  DEPS AppStore AppLibrary AppReader AppControlLibrary AppSpine AppComicBook AppTestLocalServices
       OstrelArchives OstrelImageCodecs OstrelUserInterface OstrelUITestKit
  LABEL store)
if(TARGET AppStoreCheckoutTests)
  target_include_directories(AppStoreCheckoutTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
    "${PROJECT_SOURCE_DIR}/Source/Spine/tests"
    "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  target_compile_definitions(AppStoreCheckoutTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source")
  add_dependencies(AppStoreCheckoutTests ComicReaderAppFolder)
endif()

# The checkout window over the built skin's shell, drawn by the real renderer
# under the virtual X server.
ostrel_test(AppStoreCheckoutPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tCheckoutWindowPixelTests.cpp
  DEPS AppStore AppControlLibrary AppSpine AppLibrary OstrelUILayoutFiles OstrelUserInterface
       OstrelUITestKit OstrelPlatform
  LABEL store)
if(TARGET AppStoreCheckoutPixelTests)
  target_include_directories(AppStoreCheckoutPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  target_compile_definitions(AppStoreCheckoutPixelTests PRIVATE
    COMIC_READER_APP_FOLDER="${CMAKE_BINARY_DIR}/Source"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary")
  add_dependencies(AppStoreCheckoutPixelTests ComicReaderAppFolder)
endif()
