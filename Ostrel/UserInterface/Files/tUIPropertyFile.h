#pragma once

#include "StringsAndText/tString.h"

class tUIControl;

// One text file of "control name|value" lines that sets one property on many
// controls, found by name under a root. Lives for one parse.
class tUIPropertyFile
{
public:
    // Only this many UTF-16 units of a file's text are read.
    static constexpr long kMaxTextUnits = 102400;

    tUIPropertyFile() = default;
    tUIPropertyFile(const tUIPropertyFile&) = delete;
    tUIPropertyFile& operator=(const tUIPropertyFile&) = delete;

    // Through the resource lookup (loose files and archives), any text encoding
    // with its byte-order mark. A file over tIOUtils::kMaxDocumentFileSize is not
    // read: false, and mGetRefusedSize() tells its size.
    bool mParseFile(const tString& path, const tString& propertyName, tUIControl* root);
    unsigned long long mGetRefusedSize() const { return fRefusedSize; }
    bool mParseString(const tString& text, const tString& propertyName, tUIControl* root);
    // The first failing line stops the parse; the lines above it stay applied.
    bool mParseText(const unsigned short* text, long count, const tString& propertyName,
                    tUIControl* root);
    // One line of the wide text; lineNumber is for information only.
    bool mParseLine(const tString& text, long start, long length, long lineNumber);

private:
    tString fPropertyName;
    tUIControl* fRoot = nullptr; // not owned
    unsigned long long fRefusedSize = 0;
};
