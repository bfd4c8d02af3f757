# The value library sits above the graphics layer, which links the engine's
# start and end hooks.
ostrel_fuzz_target(tUIPropertyValueConverterFuzz
  SOURCES tUIPropertyValueConverterFuzz.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
  DEPS OstrelUIValues)
