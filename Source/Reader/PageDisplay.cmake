# The reader's page display: the pages of the open chapter, decoded ahead of
# need by a caching thread of its own.
list(APPEND AppReader_SOURCES tPageDisplay.h tPageDisplay.cpp)
list(APPEND AppReader_DEPS AppComicBook OstrelUserInterface OstrelGraphics OstrelImage
     OstrelSystemInterface)
