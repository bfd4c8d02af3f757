/*
 * Test helpers that build runs and lines and turn laid-out text back into one readable string, so
 * a whole line or document can be compared in a single expectation. Runs joins a line's runs with
 * '|', marking soft breaks with "<br>", atomic runs with brackets and bold runs with a trailing
 * '*'. Lines joins the lines with " / ". MakeRun, Link and LineOf build inputs.
 */
#pragma once

#include "DrawText/tText.h"

#include <string>

// The runs of a line as "text|text|..." with a mark for atomic runs and soft
// breaks, so a failing expectation shows the whole line.
inline std::string Runs(const tTextLine& line)
{
    std::string out;
    for (size_t i = 0; i < line.fStrings.size(); ++i)
    {
        const tTextString& run = line.fStrings[i];
        if (i > 0)
            out += '|';
        // The break mark goes before the run's own text, so a soft break with text shows as
        // "<br>text".
        if (run.mIsSoftLineBreak())
            out += "<br>";
        if (run.mIsAtomic())
            out += '[';
        // A null UTF-8 pointer appends nothing instead of building a std::string from null.
        out +=
            run.mGetStr().mUTF8Str() ? reinterpret_cast<const char*>(run.mGetStr().mUTF8Str()) : "";
        if (run.mIsAtomic())
            out += ']';
        if (run.mIsBold())
            out += "*";
    }
    return out;
}

inline std::string Lines(const tText& text)
{
    std::string out;
    for (size_t i = 0; i < text.fLines.size(); ++i)
    {
        if (i > 0)
            out += " / ";
        out += Runs(text.fLines[i]);
    }
    return out;
}

inline tTextString MakeRun(const char* text, bool bold = false)
{
    // Braces pick the tString constructor of tTextString and avoid the most vexing parse.
    tTextString run{tString(text)};
    run.mBold(bold);
    return run;
}

inline tTextString Link(const char* text, unsigned long link = 1)
{
    tTextString run{tString(text)};
    run.mSetLink(link);
    return run;
}

inline tTextLine LineOf(std::initializer_list<tTextString> runs)
{
    tTextLine line;
    line.fStrings.assign(runs.begin(), runs.end());
    // The list must not be empty: the line's attributes come from its first run, with the non-text
    // ones cleared.
    line.fLineAttributes = *runs.begin();
    line.fLineAttributes.mClearNonTextAttributes();
    return line;
}

inline std::string Str(const tString& s)
{
    return reinterpret_cast<const char*>(s.mUTF8Str());
}
