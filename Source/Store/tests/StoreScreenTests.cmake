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
