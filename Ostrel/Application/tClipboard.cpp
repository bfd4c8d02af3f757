/*
 * Forwards emptiness and format queries and ASCII text reads and writes to the installed
 * tSystemClipboard::fClipboard; with none installed it reports empty, no format available, and
 * failed transfers.
 */
#include "Application/tClipboard.h"

#include "StringsAndText/tString.h"

bool tClipboard::mIsEmpty()
{
    return mExists() ? tSystemClipboard::fClipboard->mIsEmpty() : true;
}

bool tClipboard::mIsClipboardFormatAvailable(eClipboardFormat format)
{
    return mExists() && tSystemClipboard::fClipboard->mIsClipboardFormatAvailable(format);
}

bool tClipboard::mGetAsciiContent(tString& text)
{
    if (!mExists())
    {
        text.mSetString("");
        return false;
    }
    return tSystemClipboard::fClipboard->mGetAsciiContent(text);
}

bool tClipboard::mSetAsciiContent(tString& text)
{
    return mExists() && tSystemClipboard::fClipboard->mSetAsciiContent(text);
}
