# The options map, and the options window with the shipped layouts over the
# shell of the headless main game loop, each test with preferences and an
# application folder of its own.
ostrel_test(AppOptionsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tOptionsStringInfoTests.cpp
    tests/tOptionsWindowTests.cpp
  DEPS AppOptions AppSpine OstrelUITestKit
  LABEL app)
if(TARGET AppOptionsTests)
  target_include_directories(AppOptionsTests PRIVATE
    "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests" "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
  target_compile_definitions(AppOptionsTests PRIVATE
    SHIPPED_SKIN_FOLDER="${PROJECT_SOURCE_DIR}/Source/AppFolder/Skins/Midnight"
    SHIPPED_SKINS_FOLDER="${PROJECT_SOURCE_DIR}/Source/AppFolder/Skins")
endif()
