# The application globals: service addresses, cart and wish list, databases,
# theme, the connection-error slot, the surface and the window size.
list(APPEND AppSpine_SOURCES tKvdGlobals.h tKvdGlobals.cpp)
list(APPEND AppSpine_DEPS OstrelFiles OstrelStringsAndText OstrelSystemInterface OstrelSettings
     OstrelGraphics OstrelIOInterfaceWeb OstrelUserInterface OstrelUIModals OstrelUILayoutFiles
     OstrelXMLData AppAccounts AppDatabase AppLibrary)
