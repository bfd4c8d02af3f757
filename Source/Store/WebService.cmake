# Requests to the store's web service and the checks of their replies.
list(APPEND AppStore_SOURCES
  tHeaderParserHTTP.h tHeaderParserHTTP.cpp
  qConnectionChecks.h qConnectionChecks.cpp
  tStoreRequest.h tStoreRequest.cpp)
list(APPEND AppStore_DEPS AppSpine AppAccounts OstrelIOInterfaceWeb OstrelSystemInterface
     OstrelStringsAndText)
list(APPEND AppStore_SYSTEM_DEPS PkgConfig::TINYXML)
