# The loading screen on the headless platform; the busy and splash dialogs,
# the message and error boxes and the cart label on the UI kit.
set(app_ui_tests "${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/TestKit")
ostrel_test(AppStartupDialogsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${app_ui_tests}/tButtonTestFixture.h ${app_ui_tests}/tButtonTestFixture.cpp
    tests/tSpineTestFiles.h
    tests/tStartupDialogsTests.cpp
  DEPS AppSpine OstrelUITestKit
  LABEL spine)
target_include_directories(AppStartupDialogsTests PRIVATE "${app_ui_tests}")
target_compile_definitions(AppStartupDialogsTests PRIVATE
  APP_SPINE_TEST_DATA_DIR="${CMAKE_CURRENT_LIST_DIR}/data"
  OSTREL_UI_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/Ostrel/UserInterface/Modals/tests/data")
