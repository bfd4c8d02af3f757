# List boxes of 1,000 and 10,000 label items: adding at the end, selecting all,
# a Shift-click across in Extended mode and selecting the last by index; each at
# 10,000 items may cost at most 15 times its figure at 1,000.
ostrel_benchmark(UIListBoxBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIListBoxBench.cpp
                 DEPS OstrelUserInterface)
