# The application globals.
list(APPEND AppSpine_SOURCES tKvdGlobals.h tKvdGlobals.cpp)
list(APPEND AppSpine_DEPS OstrelFiles OstrelStringsAndText)
