# Parsing and wrapping a long HTML paragraph against its first tenth, measured
# by the FreeType font manager, with and without a width limit. The engine's
# entry points come from the tests' stand-ins.
ostrel_benchmark(WrappedTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WrappedTextBench.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tEngineStandIns.cpp
          ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests/support/tUIManagerStandIns.cpp
  DEPS OstrelUIText)
target_include_directories(WrappedTextBench PRIVATE ${PROJECT_SOURCE_DIR}/Ostrel/Application/tests)
target_compile_definitions(WrappedTextBench PRIVATE
  OSTREL_BENCH_FONTS_DIR="${OSTREL_FONT_SOURCE_DIR}")
