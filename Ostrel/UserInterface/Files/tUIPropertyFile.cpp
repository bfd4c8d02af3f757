/*
 * Applies a text of "name|value" lines to one property of many controls found by name under a
 * root. mParseFile opens the file, checks its size and reads its text. mParseString widens that
 * text to UTF-16. mParseText splits it at CR and LF, and mParseLine finds each control and its
 * property and sets the value. mParseText stores fPropertyName and fRoot for mParseLine, so
 * mParseLine depends on a prior mParseText call on the same object.
 */
#include "UserInterface/Files/tUIPropertyFile.h"

#include "Files/tIOUtils.h"
#include "IOInterface/tIOInterface.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIProperty.h"

bool tUIPropertyFile::mParseFile(const tString& path, const tString& propertyName, tUIControl* root)
{
    // Reset first, so that a failure to open or to read is not mistaken for a size refusal by the
    // caller.
    fRefusedSize = 0;
    tIOInterface* stream = tIOUtils::mFindAndOpenFileForRead(path);
    if (stream == nullptr)
        return false;
    const unsigned long long size = stream->mGetSize();
    if (size > tIOUtils::kMaxDocumentFileSize)
    {
        fRefusedSize = size;
        tIOUtils::mDeleteIOInterface(stream);
        return false;
    }
    tString text;
    const bool read = tIOUtils::mReadAllTextFromFile(stream, text);
    tIOUtils::mDeleteIOInterface(stream);
    // The stream is freed before parsing on both outcomes; a failed read skips the parse.
    return read && mParseString(text, propertyName, root);
}

bool tUIPropertyFile::mParseString(const tString& text, const tString& propertyName,
                                   tUIControl* root)
{
    tString wide;
    wide.mSetString(text, -1, kStringEncodingWide);
    const unsigned short* units = wide.mWideStr();
    // A null wide buffer is passed as zero units, which mParseText takes as success with nothing
    // applied.
    return mParseText(units, units != nullptr ? wide.mStrLen() : 0, propertyName, root);
}

bool tUIPropertyFile::mParseText(const unsigned short* text, long count,
                                 const tString& propertyName, tUIControl* root)
{
    fPropertyName = propertyName;
    fRoot = root;
    // Empty text succeeds, but the name and root are stored before the check so that a later
    // mParseLine still sees them.
    if (text == nullptr || count <= 0)
        return true;
    if (count > kMaxTextUnits)
        count = kMaxTextUnits;
    // The text ends at its first NUL within count units.
    long length = 0;
    while (length < count && text[length] != 0)
        ++length;

    tString wide;
    wide.mSetString(text, length, kStringEncodingWide);
    long lineStart = 0;
    long lineNumber = 0;
    // Running up to i == length treats the end as one more break, so a last line without a newline
    // is still parsed. CR LF leaves an empty line between the two, which i > lineStart skips,
    // though it still raises lineNumber.
    for (long i = 0; i <= length; ++i)
    {
        if (i < length && text[i] != '\n' && text[i] != '\r')
            continue;
        ++lineNumber;
        if (i > lineStart && !mParseLine(wide, lineStart, i - lineStart, lineNumber))
            return false;
        lineStart = i + 1;
    }
    return true;
}

bool tUIPropertyFile::mParseLine(const tString& text, long start, long length, long /*lineNumber*/)
{
    long bar = -1;
    for (long i = 0; i < length; ++i)
    {
        if (text.mGetCharAt(static_cast<unsigned long>(start + i)) == '|')
        {
            bar = i;
            break;
        }
    }
    // bar <= 0 fails a line with no bar and a line with an empty name. The value runs from the
    // first bar to the end of the line, so "ok|a|b" gives the name "ok" and the value "a|b".
    if (bar <= 0 || fRoot == nullptr)
        return false;

    const tString name =
        text.mSubStr(static_cast<unsigned long>(start), static_cast<unsigned long>(bar));
    const tString value = text.mSubStr(static_cast<unsigned long>(start + bar + 1),
                                       static_cast<unsigned long>(length - bar - 1));
    tUIControl* control = fRoot->mFindControlByName(name);
    if (control == nullptr)
        return false;
    tUIMetaData* table = control->mGetMetaData();
    tUIProperty* property = table != nullptr ? table->mGetPropertyByName(fPropertyName) : nullptr;
    return property != nullptr && property->mSetFromString(control, value);
}
