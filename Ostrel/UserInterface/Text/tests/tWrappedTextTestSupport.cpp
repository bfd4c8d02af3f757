/*
 * Builds tString values from UTF-8 or Latin-1 bytes and captures what a draw callback draws.
 * gDrawnTexts runs the callback inside one frame and one group, then reduces the interface's log
 * to its text lines, in the short form the tests compare against.
 */
#include "tWrappedTextTestSupport.h"

#include "UserInterface/TestKit/tUITestGraphicsInterface.h"

tString gText(const char* utf8)
{
    // Cast to the unsigned-byte form that tString's constructor takes.
    return tString(reinterpret_cast<const unsigned char*>(utf8));
}

tString gLongText(const std::string& latin1)
{
    tString text;
    // The length is passed explicitly, so no terminator is needed.
    text.mSetString(latin1.data(), long(latin1.size()));
    return text;
}

std::vector<std::string> gDrawnTexts(tUITestGraphicsInterface& gi,
                                     const std::function<void()>& draw)
{
    // Discards earlier log entries so only this frame's remain.
    gi.mTakeLog();
    gi.mStartDraw();
    gi.mStartGroup(1, nullptr);
    // A group shows nothing outside its clip rectangle.
    gi.mSetClipRect(tUIRect(-100000, -100000, 200000, 200000));
    draw();
    gi.mEndGroup();
    gi.mEndDraw();
    std::vector<std::string> texts;
    for (const std::string& line : gi.mTakeLog())
    {
        // rfind at position 0 is a prefix test: only lines starting "text " are kept.
        if (line.rfind("text ", 0) != 0)
            continue;
        // The kit's line goes on with the font and the group's translation.
        const size_t font = line.rfind(" font \"");
        const size_t style = line.find(" style ", font);
        std::string text = line.substr(0, font);
        // Appends " style BITS" only for nonzero style bits.
        if (style != std::string::npos && line.compare(style, 9, " style 0 ") != 0)
            text += line.substr(style, line.find(' ', style + 7) - style);
        texts.push_back(text);
    }
    // Removes the group so the next capture starts without it.
    gi.mRemoveGroup(1);
    return texts;
}
