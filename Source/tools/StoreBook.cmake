# Writes a sample store book, with panels, texts, links and thumbnails, to
# open in the reader: WriteSampleStoreBook <folder> [scale].
ostrel_executable(WriteSampleStoreBook
  SOURCES WriteSampleStoreBook.cpp
  DEPS AppComicBook OstrelArchives OstrelImageCodecs OstrelDatabase)
