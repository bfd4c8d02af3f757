#pragma once

// Moving about the streams the audio readers read. Archive members cannot seek:
// they are read forwards to skip, and opened again from their start to go back.

#include <cstdint>

class tIOInterface;

// Moves to position; false when the stream cannot get there.
bool qAudioSeek(tIOInterface& stream, uint64_t position);
// Moves count bytes forwards; false when the stream ends first.
bool qAudioSkip(tIOInterface& stream, uint64_t count);
