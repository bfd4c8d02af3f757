# The hot spots of store pages: panels, texts and links.
list(APPEND AppComicBook_SOURCES tHotSpot.h tHotSpot.cpp)
list(APPEND AppComicBook_DEPS OstrelMathAndNumbers)
