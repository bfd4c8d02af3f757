#pragma once

// Moving about the streams the audio readers read. Archive members cannot seek:
// they are read forwards to skip, and opened again from their start to go back.

#include <cstdint>

class tIOInterface;

// Moves to position; false when the stream cannot get there.
bool qAudioSeek(tIOInterface& stream, uint64_t position);
// Moves count bytes forwards; false when the stream ends first.
bool qAudioSkip(tIOInterface& stream, uint64_t count);
// The position a decoder library's seek asks for (whence SEEK_SET, SEEK_CUR or
// SEEK_END) moved to; false when it lies outside the stream or cannot be
// reached.
bool qAudioSeekFrom(tIOInterface& stream, int64_t offset, int whence, uint64_t& position);
