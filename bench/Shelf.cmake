# The reader's shelf with 100 and 1,000 icons: filling it and a Bubble sweep of
# the mouse across it; each at 1,000 icons may cost at most 12 times its
# figure at 100.
ostrel_benchmark(ShelfBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ShelfBench.cpp
                 DEPS AppShelfPreview AppReader OstrelUserInterface)
