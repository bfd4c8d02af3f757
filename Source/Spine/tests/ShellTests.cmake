# Screens, the shell and the frame: the main game loop on the headless
# platform with the UI kit's recording renderer, fixture screens from the
# screen factory and fixture layouts in application folders of the tests' own.
ostrel_test(AppShellTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tStartUpFixture.h
    tests/tShellFixture.h
    tests/tShellTests.cpp
  DEPS AppSpine OstrelUITestKit
  LABEL spine)
target_include_directories(AppShellTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
# The skin's own featured-titles window, loaded by the fixture shell.
target_compile_definitions(AppShellTests PRIVATE
  COMIC_READER_SKIN_SOURCE="${PROJECT_SOURCE_DIR}/Source/AppFolder/Skins/Midnight")
# Menu commands, shortcuts, the import thread, help and quitting, in the same
# world, with a stand-in dialog program and a recording opener.
ostrel_test(AppCommandsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/tStartUpFixture.h
    tests/tShellFixture.h
    tests/tCommandsTests.cpp
  DEPS AppSpine OstrelUITestKit
  LABEL spine)
target_include_directories(AppCommandsTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests")
