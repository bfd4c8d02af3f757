# Stand-ins for the account and download types the spine holds, until their
# own subsystems replace them.
list(APPEND AppStandIns_SOURCES
  tKVDAccount.h tKVDAccount.cpp
  tKVDMainAccount.h
  tDownloadManager.h tDownloadManager.cpp)
list(APPEND AppStandIns_DEPS OstrelFiles OstrelStringsAndText)
