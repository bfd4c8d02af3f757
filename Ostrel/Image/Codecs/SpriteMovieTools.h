#pragma once

#include "StringsAndText/tString.h"

#include <string>

class tImageBase;

// Developer tools of the sprite movies: numbered picture sequences, export of a
// movie's frames, and comparisons of consecutive frames.

// A numbered sequence named after its first file: "walk0001.png" is base
// "walk", four digits, from 1; a name without digits before its extension is a
// sequence of that one file.
struct tPngSequence
{
    std::string fBase;
    unsigned fDigits = 0;
    unsigned long fFirst = 0;

    // Reads the sequence from its first file's name (neutral path).
    explicit tPngSequence(const tString& firstPng);
    // The file of number n: the base, n in at least fDigits digits, ".png".
    tString mFileName(unsigned long n) const;
    bool mIsSingle() const { return fDigits == 0; }
};

// Writes each frame i of the movie as a BMP file: moviePath without its last
// four characters, i in at least four digits, ".bmp". False when the movie
// does not load.
bool gPrintOutJXQSpriteMovieImages(tString moviePath);

// For two 24- or 32-bit pictures of one size and depth: the share of byte pairs
// of their rows that differ by at most 7, or 0 (also for other pictures).
double gCompareImages(tImageBase* a, tImageBase* b);
// For two such pictures: b becomes b minus a, byte by byte modulo 256.
void gCreateDifferenceImage(tImageBase* a, tImageBase* b);
// For each file n of a numbered PNG sequence and the next one: writes the
// difference of the two as base + n + "_to_" + (n + 1) + ".png". The number of
// differences written.
int gComparePngs(const tString& firstPng);
