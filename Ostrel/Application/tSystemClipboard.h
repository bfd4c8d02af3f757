#pragma once

class tString;

// A clipboard data format; only text is supported.
enum eClipboardFormat
{
    kClipboardFormatText = 0,
};

// The system clipboard as the engine uses it: text only. The one live
// implementation is reachable through fClipboard.
class tSystemClipboard
{
public:
    virtual ~tSystemClipboard() = default;
    virtual bool mIsEmpty() = 0;
    virtual bool mIsClipboardFormatAvailable(eClipboardFormat format) = 0;
    virtual bool mGetAsciiContent(tString& text) = 0;
    virtual bool mSetAsciiContent(tString& text) = 0;

    static tSystemClipboard* fClipboard;
};
