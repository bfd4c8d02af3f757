# Drawing 2,000 bordered labels in stacks of 50 through the recording renderer:
# an unchanged frame against the first, and laying out 20,000 against 2,000.
ostrel_benchmark(UIRenderBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIRenderBench.cpp
                 DEPS OstrelUserInterface OstrelUITestKit)
