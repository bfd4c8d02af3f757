# Building and laying out a vertical stack of 2,000 fixed-size children and one
# of 20,000: the larger may cost at most 12 times the smaller.
ostrel_benchmark(UILayoutBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UILayoutBench.cpp
                 DEPS OstrelUserInterface)
