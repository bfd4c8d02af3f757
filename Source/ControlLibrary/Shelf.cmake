# The reader's shelf controls and renderers.
list(APPEND AppControlLibrary_DEPS AppReader)
