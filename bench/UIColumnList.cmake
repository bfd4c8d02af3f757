# Column lists of 1,000 and 10,000 rows of three labels: adding rows at the end,
# selecting every row by range and sorting by a label's text, beside std::sort
# of the same rows with the same compare function; drop-down lists of 1,000
# and 10,000 text items. Each at 10,000 may cost at most 15 times its figure at
# 1,000; the sort of 10,000 rows at most 3 times std::sort's.
ostrel_benchmark(UIColumnListBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIColumnListBench.cpp
                 DEPS OstrelUserInterface)
