# Stand-ins for the library, title, account and download types the
# spine holds, until their own subsystems replace them.
list(APPEND AppStandIns_SOURCES
  tComicBookLibrary.h tComicBookLibrary.cpp
  tTitleData.h tTitleData.cpp
  tKVDAccount.h tKVDAccount.cpp
  tKVDMainAccount.h
  tDownloadManager.h tDownloadManager.cpp)
list(APPEND AppStandIns_DEPS OstrelFiles OstrelStringsAndText)
