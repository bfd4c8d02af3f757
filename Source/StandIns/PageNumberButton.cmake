# The page-number button and its renderer, in their least form.
list(APPEND AppStandIns_SOURCES
  tPageNumberButton.h tPageNumberButton.cpp
  tPageNumberButtonRenderer.h tPageNumberButtonRenderer.cpp)
list(APPEND AppStandIns_DEPS OstrelUserInterface)
