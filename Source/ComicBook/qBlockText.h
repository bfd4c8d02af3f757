#pragma once

#include "StringsAndText/tString.h"

class tIFFParser;

// The UTF-8 text of the block of the container at offset with the given
// payload length: it ends at the payload's end or at its first zero byte; a
// byte that is no part of a UTF-8 character reads as its Latin-1 character.
// Empty when there is no such block.
tString qBlockText(const tIFFParser& container, const char* tag, unsigned long offset,
                   unsigned long length);
