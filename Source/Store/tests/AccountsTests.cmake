# Accounts and the reference tables behind their chosen fields.
ostrel_test(AppAccountsTests
  SOURCES
    tests/tReferenceTablesTests.cpp
    tests/tKVDAccountTests.cpp
  DEPS AppAccounts
  LABEL store)
