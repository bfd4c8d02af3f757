# The application's control library: its tags and renderers.
list(APPEND AppSpine_SOURCES tApplicationControlLibrary.h tApplicationControlLibrary.cpp)
list(APPEND AppSpine_DEPS OstrelUserInterface)
