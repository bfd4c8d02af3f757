# The book downloads: the queue, their workers and their history rows.
list(APPEND AppStore_SOURCES
  tDownloadManager.h tDownloadManager.cpp
  tDownloadManagerStore.cpp
  tStoreTitleBlockInfo.h tStoreTitleBlockInfo.cpp
  tStoreScreen.h tStoreScreen.cpp tStoreScreenCart.cpp tStoreScreenView.cpp
  tStoreScreenTitleBoxes.cpp)
list(APPEND AppStore_DEPS AppSpine AppDatabase AppLibrary OstrelArchives OstrelUIModals
     OstrelUserInterface OstrelSettings OstrelSystemInterface)
