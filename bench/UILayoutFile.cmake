# Loading a layout of 2,000 controls with its theme: at most 3 times parsing
# its text plus building the same tree in code.
ostrel_benchmark(UILayoutFileBench SOURCES ${CMAKE_CURRENT_LIST_DIR}/UILayoutFileBench.cpp
                 DEPS OstrelUILayoutFiles OstrelUserInterface)
