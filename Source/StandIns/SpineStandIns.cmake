# Stand-ins for the download types the spine holds, until their own
# subsystems replace them.
list(APPEND AppStandIns_SOURCES
  tDownloadManager.h tDownloadManager.cpp)
list(APPEND AppStandIns_DEPS OstrelFiles OstrelStringsAndText)
