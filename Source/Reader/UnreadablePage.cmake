# The picture drawn in the place of a page that could not be read: the skin's
# picture fitted to the place and the string table's words under it; where
# the page display puts it and how large.
list(APPEND AppReader_SOURCES qUnreadablePage.h qUnreadablePage.cpp tPageDisplayUnreadable.cpp)
list(APPEND AppReader_DEPS OstrelImage OstrelImageCodecs OstrelFiles OstrelDrawText
     OstrelGraphics OstrelUserInterface)
