#pragma once

// Bounded operations on plain zero-terminated 8-bit and 16-bit texts, used
// wherever fixed buffers meet strings. A "size" is the destination's size in
// units, terminator included.

// Characters before the terminator, at most max; 0 for a null pointer.
long qstrlen(const char* text, long max);
long qwstrlen(const unsigned short* text, long max);

// Copies at most size - 1 characters and the terminator; returns the characters
// copied. A null destination or source copies nothing and returns 0.
long qstrcpy(char* dst, long size, const char* src);
long qwstrcpy(unsigned short* dst, long size, const unsigned short* src);

// Appends src to the text already in dst so that the whole stays within
// size - 1 characters, terminates, and returns the new length. A null source
// appends nothing and returns the current length; a null destination gives 0.
long qstrcat(char* dst, long size, const char* src);
long qwstrcat(unsigned short* dst, long size, const unsigned short* src);

// Case-insensitive comparison of two 8-bit texts (strcasecmp).
int qstricmp(const char* a, const char* b);

// Writes value in base 10, 16 (lower-case) or 8 and returns buffer; any other
// base leaves the buffer untouched and prints a message.
char* itoa(int value, char* buffer, int base);
