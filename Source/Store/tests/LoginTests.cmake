# The log-in: its requests against the local store servers, its dialogs and the
# account-creation dialog as the main loop drives them in the spine's shell
# world, and the credential stores.
ostrel_test(AppStoreLoginTests
  SOURCES
    ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
    tests/support/tStoreWebFixture.h
    tests/support/tMemoryCredentialStore.h
    tests/tKvdLoginTests.cpp
    tests/tLoginDialogTests.cpp
    tests/tCredentialStoreTests.cpp
    tests/tCreateAccountModalTests.cpp
  DEPS AppStore AppTestLocalServices OstrelUITestKit OstrelArchives OstrelDatabase OstrelImageCodecs
  LABEL store)
target_include_directories(AppStoreLoginTests PRIVATE "${PROJECT_SOURCE_DIR}/Ostrel/Application/tests"
                           "${CMAKE_CURRENT_SOURCE_DIR}/tests" "${PROJECT_SOURCE_DIR}/Source/Spine/tests")
target_compile_definitions(AppStoreLoginTests PRIVATE
  APP_FOLDER_SOURCE="${PROJECT_SOURCE_DIR}/Source/AppFolder")
