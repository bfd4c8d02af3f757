# Parsing and wrapping a long HTML paragraph against its first tenth, measured
# by the FreeType font manager, with and without a width limit.
ostrel_benchmark(WrappedTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/WrappedTextBench.cpp
  DEPS OstrelUIText)
target_compile_definitions(WrappedTextBench PRIVATE
  OSTREL_BENCH_FONTS_DIR="${OSTREL_FONT_SOURCE_DIR}")
