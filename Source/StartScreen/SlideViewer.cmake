# The slide viewer: pictures slid in turn under a fading caption banner.
list(APPEND AppStartScreen_SOURCES tSlideViewer.h tSlideViewer.cpp)
list(APPEND AppStartScreen_DEPS OstrelUserInterface OstrelGraphics)
