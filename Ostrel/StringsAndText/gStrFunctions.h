#pragma once

// Comparing and searching counted texts, in 8-bit and UTF-16 forms. A negative
// length measures the text (8-bit within 8096 characters, UTF-16 up to its
// terminator). A null text, or a search text that is empty or longer than the
// text, gives false or null.

#include <string>

class tString;

// The text as UTF-8 bytes up to its first zero, without converting the caller's
// string; empty when it cannot be converted.
std::string gStringUTF8(const tString& text);

// text begins (ends) with start (ending), character by character, whatever the
// storage of either; an empty start or ending always matches.
bool gStringBeginsWith(const tString& text, const tString& start);
bool gStringEndsWith(const tString& text, const tString& ending);

// a, after dropping spaces and tabs at both ends when trim is set, has exactly
// lengthB characters and they match b (ASCII letters folded with ignoreCase).
bool gStrEqual(const char* a, const char* b, long lengthA, long lengthB, bool ignoreCase,
               bool trim);
bool gStrEqual(const unsigned short* a, const unsigned short* b, long lengthA, long lengthB,
               bool ignoreCase, bool trim);

bool gStrIEqual(const char* a, const char* b, bool trim);
bool gStrIEqual(const unsigned short* a, const unsigned short* b, bool trim);

// The first or last occurrence of search in text.
const char* gStrFind(const char* text, const char* search, long textLength, long searchLength);
const unsigned short* gStrFind(const unsigned short* text, const unsigned short* search,
                               long textLength, long searchLength);
const char* gStrRightFind(const char* text, const char* search, long textLength, long searchLength);
const unsigned short* gStrRightFind(const unsigned short* text, const unsigned short* search,
                                    long textLength, long searchLength);

// Where prefix stands when text begins with it (after spaces and tabs with
// skipLeadingSpace); with wholeWord a character after it must be a space or tab.
const char* gStrStartsWith(const char* text, const char* prefix, long textLength, long prefixLength,
                           bool skipLeadingSpace, bool wholeWord);
const unsigned short* gStrStartsWith(const unsigned short* text, const unsigned short* prefix,
                                     long textLength, long prefixLength, bool skipLeadingSpace,
                                     bool wholeWord);

// Where suffix begins when text ends with it (before trailing spaces and tabs
// with ignoreTrailingSpace).
const char* gStrEndsWith(const char* text, const char* suffix, long textLength, long suffixLength,
                         bool ignoreTrailingSpace);
const unsigned short* gStrEndsWith(const unsigned short* text, const unsigned short* suffix,
                                   long textLength, long suffixLength, bool ignoreTrailingSpace);

// Units before the terminator; 0 for null.
long gWideStrLen(const unsigned short* text);
