# The download panels: an area's three layouts and the worker that fills it.
list(APPEND AppStartScreen_SOURCES tDownloadPanelControls.h tDownloadPanelControls.cpp)
list(APPEND AppStartScreen_DEPS AppSpine OstrelUserInterface OstrelSystemInterface
     OstrelStringsAndText)
