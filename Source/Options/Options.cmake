# The options map and the window of eight tabs that loads and saves through it.
list(APPEND AppOptions_SOURCES
  tOptionsStringInfo.h tOptionsStringInfo.cpp
  tOptionsWindow.h tOptionsWindow.cpp)
list(APPEND AppOptions_DEPS AppSpine AppReader AppAccounts OstrelUserInterface OstrelFiles
     OstrelSystemInterface OstrelStringsAndText)
