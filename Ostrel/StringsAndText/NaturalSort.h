#pragma once

class tString;

// Natural order for title columns: true when a sorts before b. Both texts are
// cut into numeric chunks (digits, with an optional leading sign or point, a
// decimal point and thousands separators) and text chunks (up to the next
// digit). Numeric chunks compare by value, exactly and at any length; text
// chunks compare as case-sensitive strings; the first unequal pair decides, so
// "1,000" and "1000" are equivalent. A number sorts against text the way the
// digit '0' would. The order is a strict weak ordering, safe for std::sort.
bool NaturalSortCompare(const tString& a, const tString& b);

// File-name order for the pages of an archive: true when a sorts before b.
// Runs of digits compare by value, exactly and at any length (leading zeros do
// not count), so "page2" sorts before "page10"; every other character compares
// by its code, case-sensitively, as tString's operator< does (so "B/1" sorts
// before "a/1"). Names equal by that ("p01", "p1") fall back to operator<. Unlike
// NaturalSortCompare, signs, points and separators are plain characters. The
// order is a strict weak ordering, safe for std::sort.
bool FileNameSortCompare(const tString& a, const tString& b);
