# The screen itself: its controls, the frame, input, the slider and the news
# layout.
list(APPEND AppStartScreen_SOURCES tStartupScreenUI.cpp tStartupScreenLayout.cpp)
list(APPEND AppStartScreen_DEPS AppSpine OstrelUserInterface OstrelGraphics)
