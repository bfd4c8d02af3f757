# The reader's paging rules: which page shows beside which, and where a turn
# goes.
list(APPEND AppReader_SOURCES tReaderPaging.h tReaderPaging.cpp)
