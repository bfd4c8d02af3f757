# The kinds of hot spots a store page's block holds.
list(APPEND AppComicBook_SOURCES
  tTargetedHotSpot.h tTargetedHotSpot.cpp tComicPanel.h tComicPanel.cpp
  tPanelText.h tPanelText.cpp tHSCommentaryText.h tHSCommentaryText.cpp
  tHSBookLink.h tHSBookLink.cpp tHSWebLink.h tHSWebLink.cpp
  tHSAudioLink.h tHSAudioLink.cpp tHSVideoLink.h tHSVideoLink.cpp
  tHSImageLink.h tHSImageLink.cpp)
list(APPEND AppComicBook_DEPS OstrelDatabase OstrelFiles)
