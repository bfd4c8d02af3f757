# The application's control library: its tags and renderers.
list(APPEND AppControlLibrary_SOURCES tApplicationControlLibrary.h tApplicationControlLibrary.cpp)
list(APPEND AppControlLibrary_DEPS AppSpine AppReader AppLibrary AppStartScreen OstrelUserInterface)
