# The application globals without a UI: addresses and URLs, cart and wish
# list, databases, the library, the publisher list over a local server, the
# error slot and the XML sibling search.
set(app_web_test_helpers "${PROJECT_SOURCE_DIR}/Ostrel/IOInterface/Web/tests")
ostrel_test(AppGlobalsTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    ${app_web_test_helpers}/tLocalHttpServer.h ${app_web_test_helpers}/tLocalHttpServer.cpp
    tests/tKvdGlobalsTests.cpp
  DEPS AppSpine
  LABEL spine)
