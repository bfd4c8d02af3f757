#pragma once

#include "support/tRecordingGraphicsInterface.h"

#include <string>
#include <vector>

// The recording renderer with fixed text metrics: every character 8 pixels
// wide, every line 16 high (an empty string is one line). It counts the
// characters it measures and writes each text it draws as a line:
//   text "TEXT" at X,Y WxH [split] [style BITS]
class tFixedMetricsGraphicsInterface : public tRecordingGraphicsInterface
{
public:
    static constexpr long kCharWidth = 8;
    static constexpr long kLineHeight = 16;

    tUISize mGetStringSize(const tString& text, const tFont& font, long start,
                           long length) override;
    void mDrawText(const tString& text, const tFont& font, const tUIRect& rect,
                   eTextHorizontalJustify horizontal, eTextVerticalJustify vertical,
                   bool splitLines, long start, long length, void* user) override;

    long fMeasuredCharacters = 0;
    long fMeasureCalls = 0;
    std::vector<std::string> fTexts;
};

// The text as UTF-8.
std::string gUTF8(const tString& text);
// UTF-8 text as a string.
tString gText(const char* utf8);
// Latin-1 text of any length: the zero-terminated forms stop at 8192
// characters.
tString gLongText(const std::string& latin1);
