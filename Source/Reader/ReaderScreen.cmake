# The reader screen.
list(APPEND AppReader_SOURCES tReaderScreen.h tReaderScreen.cpp)
list(APPEND AppReader_DEPS AppSpine)
