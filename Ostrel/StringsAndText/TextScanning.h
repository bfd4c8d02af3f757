#pragma once

// Moving a position over white space and words of a string (the HTML tag
// reader, word-wise cursor movement) and finding line breaks. Positions are
// character indices; white space is what tString::mIsWhitespace accepts
// (space, tab, line feed, carriage return and the zero character).
//
// The Ex forms also stop on any character of a list (stops, count). A scan
// tests white space first and then the list, so a listed character ends a scan
// at its own position.

#include <cstddef>

class tString;

// A carriage return or a line feed: each ends a line of the line-based files.
constexpr bool qIsLineEnd(unsigned int c)
{
    return c == '\r' || c == '\n';
}

// The index of the first line end in text[from, count), or count.
template <typename tUnit>
size_t qLineEnd(const tUnit* text, size_t from, size_t count)
{
    while (from < count && !qIsLineEnd(text[from]))
        ++from;
    return from;
}

// The index just after the last line end in text[lowest, at), or lowest: where the
// line that holds at begins.
template <typename tUnit>
size_t qLineStart(const tUnit* text, size_t lowest, size_t at)
{
    while (at > lowest && !qIsLineEnd(text[at - 1]))
        --at;
    return at;
}

void SkipWhitespace(const tString& text, long start, long& pos);
void SkipNonWhitespace(const tString& text, long start, long& pos);
// Backwards while the character at pos is (or is not) white space; position 0
// is never tested.
void SkipWhitespaceReversed(const tString& text, long start, long& pos);
void SkipNonWhitespaceReversed(const tString& text, long start, long& pos);
// To the start of the next word (at most the length).
void SkipWord(const tString& text, long start, long& pos);
// To the start of the current or previous word.
void SkipWordReversed(const tString& text, long start, long& pos);

void SkipWhitespaceEx(const tString& text, long start, long& pos, const unsigned short* stops,
                      long count);
void SkipNonWhitespaceEx(const tString& text, long start, long& pos, const unsigned short* stops,
                         long count);
void SkipWhitespaceReversedEx(const tString& text, long start, long& pos,
                              const unsigned short* stops, long count);
void SkipNonWhitespaceReversedEx(const tString& text, long start, long& pos,
                                 const unsigned short* stops, long count);
void SkipWordEx(const tString& text, long start, long& pos, const unsigned short* stops,
                long count);
void SkipWordReversedEx(const tString& text, long start, long& pos, const unsigned short* stops,
                        long count);

// The position of a line break starting in start..last (last -1: to the end),
// preferring over the whole range the first "\r\n", then the first "\n\r",
// then the first line feed, then the first carriage return; length receives
// its size. -1 when there is none (length is left alone).
long FindPosOfNewline(const tString& text, long start, long last, long& length);
