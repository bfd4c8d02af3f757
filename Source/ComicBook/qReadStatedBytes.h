#pragma once

#include <cstdint>
#include <memory>

class tIOInterface;

// The bytes of an open stream from its position to its stated size, read in
// blocks that grow as they fill, so a stream stating far more than it holds
// costs only what it holds. spare zero bytes follow the data (not counted).
// Null when the stream is not open for reading, states nothing or more than
// maxBytes, ends before its stated size, or memory runs out.
std::unique_ptr<unsigned char[]> qReadStatedBytes(tIOInterface* stream, uint64_t maxBytes,
                                                  uint64_t& size, uint64_t spare = 0);
