#pragma once

#include "StringsAndText/tString.h"

class tIFFParser;

// The UTF-8 text of the block of the container at offset with the given
// payload length: it ends at the payload's end or at its first zero byte (and
// before a malformed sequence). Empty when there is no such block.
tString qBlockText(const tIFFParser& container, const char* tag, unsigned long offset,
                   unsigned long length);
