# The reader's page display: the pages of the open chapter, decoded ahead of
# need by a caching thread of its own, laid out in six slots and drawn by its
# renderer.
list(APPEND AppReader_SOURCES tPageDisplay.h tPageDisplay.cpp tPageDisplayLayout.cpp
     tPageDisplayTransition.cpp tPageDisplayStandIns.cpp tPageDisplayProperties.cpp
     tPageDisplayRenderer.h tPageDisplayRenderer.cpp)
list(APPEND AppReader_DEPS AppComicBook OstrelUserInterface OstrelGraphics OstrelImage
     OstrelSystemInterface)
