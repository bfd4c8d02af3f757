# The application's control library on the UI kit's manager: its tags from
# layout elements, its renderers, its registration orders.
ostrel_test(AppControlLibraryTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tApplicationControlLibraryTests.cpp
  DEPS AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppControlLibraryTests)
  target_include_directories(AppControlLibraryTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
endif()

# The library's life on a manager of its own: added after the default library,
# gone with the others.
ostrel_test(AppControlLibraryLifetimeTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tApplicationControlLibraryLifetimeTests.cpp
  DEPS AppControlLibrary OstrelUserInterface OstrelUITestKit
  LABEL app)

# The application's controls from a showcase layout through the real renderer
# under the virtual X server (showcase/README.md).
ostrel_test(AppControlsPixelTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tUIRealDisplayFixture.h
    tests/tApplicationControlsPixelTests.cpp
  DEPS AppControlLibrary OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit OstrelPlatform
  LABEL app)
if(TARGET AppControlsPixelTests)
  target_include_directories(AppControlsPixelTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  ostrel_copy_fonts("${CMAKE_CURRENT_BINARY_DIR}/Fonts")
  target_compile_definitions(AppControlsPixelTests PRIVATE
    OSTREL_TEST_FONTS_DIR="${CMAKE_CURRENT_BINARY_DIR}/Fonts"
    OSTREL_TEST_OUTPUT_DIR="${CMAKE_BINARY_DIR}/Testing/Temporary"
    APP_CONTROLS_SHOWCASE="${CMAKE_CURRENT_SOURCE_DIR}/showcase/showcase.xml")
endif()
