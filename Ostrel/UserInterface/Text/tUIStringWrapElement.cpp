#include "UserInterface/Text/tUIStringWrapElement.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "StringsAndText/tString.h"
#include "UserInterface/Core/tFont.h"
#include "UserInterface/Text/tUIWrapLine.h"

#include <algorithm>

namespace
{

constexpr unsigned short kEllipsis = 0x2026;

bool IsSpace(unsigned short c)
{
    return tString::mIsWhitespace(c);
}

bool IsSpaceNotLineFeed(unsigned short c)
{
    return c != '\n' && IsSpace(c);
}

} // namespace

tUIStringWrapElement::tUIStringWrapElement(const tString& text, const tFont& font, long indent)
    : tUIWrapElement(0, 0, indent, nullptr), fString(std::make_unique<tString>(text)),
      fFont(std::make_unique<tFont>(font)), fLength(text.mStrLen())
{
    // Measuring takes substrings by character index, which UTF-16 finds at once.
    fString->mMakeWideStr();
}

tUIStringWrapElement::tUIStringWrapElement(tUIStringWrapElement* source, long start, long length,
                                           long width, long height)
    : tUIWrapElement(width, height, source != nullptr ? source->mGetIndent() : 0, source),
      fIndexStart(start), fLength(length)
{
}

tUIStringWrapElement::~tUIStringWrapElement() = default;

tString tUIStringWrapElement::mGetText() const
{
    if (fString)
        return *fString;
    const auto* source = dynamic_cast<const tUIStringWrapElement*>(fSource);
    if (source == nullptr || !source->fString || fLength <= 0)
        return tString();
    return source->fString->mSubStr(static_cast<unsigned long>(fIndexStart),
                                    static_cast<unsigned long>(fLength));
}

void tUIStringWrapElement::mWrap(std::vector<tUIWrapLine*>& lines, tUIGraphicsInterface* gi,
                                 long width, long flags, unsigned long maxHeight, bool ellipsis)
{
    if (!fString || !fFont || gi == nullptr)
        return;
    if (lines.empty())
        lines.push_back(new tUIWrapLine);

    // A copy of the characters: measuring may convert the string's storage.
    const unsigned short* units = fString->mWideStr();
    const long length = fLength;
    const std::vector<unsigned short> text(units, units + (units != nullptr ? length : 0));
    const bool limited = mIsWidthLimited(width);
    const bool keep = (flags & kPreserveWhitespace) != 0;
    const long lineHeight = std::max(gi->mGetStringHeight(tString(), *fFont, 0, -1), 0L);
    const tString& string = *fString;
    const tFont& font = *fFont;

    auto measure = [&](long from, long to)
    { return to > from ? gi->mGetStringWidth(string, font, from, to - from) : 0L; };
    auto appendPiece = [&](long from, long to, long pieceWidth)
    {
        lines.back()->mAppendElement(
            new tUIStringWrapElement(this, from, to - from, pieceWidth, lineHeight));
    };
    // Text ending a line: a trailing space takes no room at the line's end.
    auto appendLineEnd = [&](long from, long to)
    {
        const long measured = to > from && IsSpace(text[size_t(to - 1)]) ? to - 1 : to;
        appendPiece(from, to, measure(from, measured));
    };
    auto heightExceeded = [&](size_t lineCount)
    {
        return maxHeight <
               static_cast<unsigned long>(lineCount) * static_cast<unsigned long>(lineHeight);
    };
    auto lineIsEmpty = [&] { return lines.back()->mGetElementCount() == 0; };

    long pending = 0; // start of the text not yet on a line
    long position = 0;
    for (;;)
    {
        // The rest of the element is dropped once the lines reach the height.
        if (heightExceeded(lines.size()))
            return;

        long wordStart = position;
        for (; wordStart < length && IsSpace(text[size_t(wordStart)]); ++wordStart)
        {
            if (text[size_t(wordStart)] != '\n')
                continue;
            appendLineEnd(pending, wordStart);
            lines.push_back(new tUIWrapLine);
            pending = wordStart + 1;
        }
        position = wordStart;
        while (position < length && !IsSpace(text[size_t(position)]))
            ++position;
        const bool finished = position >= length;

        // Without a limit nothing overflows: the pending text is measured only
        // when it goes to a line.
        if (!limited)
        {
            if (finished)
                break;
            continue;
        }

        if (measure(pending, position) + lines.back()->mGetWidth() > width && pending != position)
        {
            if (!keep && lineIsEmpty() && IsSpaceNotLineFeed(text[size_t(pending)]))
                ++pending;
            if (pending == wordStart)
            {
                // The word alone: it takes its following space along and
                // starts a line of its own, which nothing joins once the
                // word overflows it.
                if (!keep && position < length && IsSpaceNotLineFeed(text[size_t(position)]))
                    ++position;
                if (!lineIsEmpty())
                    lines.push_back(new tUIWrapLine);
                appendPiece(pending, position, measure(pending, position));
                if (lines.back()->mGetWidth() > width && position < length)
                    lines.push_back(new tUIWrapLine);
                pending = position;
            }
            else
            {
                if (ellipsis && heightExceeded(lines.size() + 1))
                    mAppendEllipsis(*lines.back(), *gi, pending, wordStart, width, lineHeight);
                else
                    appendLineEnd(pending, wordStart);
                lines.push_back(new tUIWrapLine);
                pending = wordStart;
            }
            continue;
        }
        if (finished)
            break;
    }

    if (pending != position)
    {
        if (!keep && lineIsEmpty() && IsSpaceNotLineFeed(text[size_t(pending)]))
            ++pending;
        appendPiece(pending, position, measure(pending, position));
    }
}

void tUIStringWrapElement::mAppendEllipsis(tUIWrapLine& line, tUIGraphicsInterface& gi, long start,
                                           long end, long width, long lineHeight)
{
    const tString ellipsisText(kEllipsis);
    auto fits = [&](long count)
    {
        tString candidate =
            fString->mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(count));
        candidate.mAppendString(ellipsisText);
        return gi.mGetStringWidth(candidate, *fFont, 0, -1) <= width;
    };
    // The longest start of the pending text that fits with the ellipsis. Widths
    // grow with the text, so a binary search finds what dropping one character
    // at a time would, without measuring a long run of spaces once per space.
    long low = 0, high = end - start;
    if (!fits(high))
    {
        --high;
        while (low < high)
        {
            const long middle = low + (high - low + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
    }
    tString cut =
        fString->mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(high));
    cut.mAppendString(ellipsisText);
    auto* piece = new tUIStringWrapElement(cut, *fFont, 0);
    // Measured, so that the line keeps the height and width it shows.
    piece->fWidth = gi.mGetStringWidth(cut, *fFont, 0, -1);
    piece->fHeight = lineHeight;
    line.mAppendElement(piece);
}

void tUIStringWrapElement::mDraw(tUIGraphicsInterface* gi, long x, long y)
{
    if (gi == nullptr)
        return;
    const tUIRect rect(x, y, fWidth, fHeight);
    if (fString)
    {
        if (fFont && !fString->mIsEmpty())
            gi->mDrawText(*fString, *fFont, rect, kTextJustifyLeft, kTextJustifyTop, true, 0, -1,
                          nullptr);
        return;
    }
    const auto* source = dynamic_cast<const tUIStringWrapElement*>(fSource);
    if (source == nullptr || !source->fString || !source->fFont || fLength <= 0)
        return;
    gi->mDrawText(*source->fString, *source->fFont, rect, kTextJustifyLeft, kTextJustifyTop, false,
                  fIndexStart, fLength, nullptr);
}
