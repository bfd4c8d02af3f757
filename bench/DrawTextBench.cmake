# Measuring and drawing a paragraph through the FreeType font manager against a
# bare FreeType render loop over the same face.
ostrel_benchmark(DrawTextBench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DrawTextBench.cpp
  DEPS OstrelDrawText)
target_compile_definitions(DrawTextBench PRIVATE
  OSTREL_BENCH_FONT="${OSTREL_FONT_SOURCE_DIR}/LiberationSans-Regular.ttf")
