# The application's own controls on the UI kit's manager: a stepped clock,
# injected input and the recording graphics interface, with the fonts loaded
# so that the ticker's texts become bitmaps.
ostrel_test(AppSpineControlTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.h
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit/tButtonTestFixture.cpp
    tests/tTickerControlTests.cpp
    tests/tScrollingListBoxTests.cpp
    tests/tComboBoxTests.cpp
    tests/tScrollBoxTests.cpp
    tests/tColumnListBoxScrollableContainerTests.cpp
    tests/tCombinedButtonTests.cpp
  DEPS AppSpine OstrelUILayoutFiles OstrelUserInterface OstrelUITestKit
  LABEL app)
if(TARGET AppSpineControlTests)
  target_include_directories(AppSpineControlTests PRIVATE
    ${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit)
  ostrel_copy_fonts("${CMAKE_CURRENT_BINARY_DIR}/Fonts")
  target_compile_definitions(AppSpineControlTests PRIVATE
    OSTREL_TEST_FONTS_DIR="${CMAKE_CURRENT_BINARY_DIR}/Fonts")
endif()
