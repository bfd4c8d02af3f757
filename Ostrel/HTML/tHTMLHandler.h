#pragma once

// tHTMLHandler: receives the events of tHTMLParser. The open tags are the parser's
// stack at the time of the call: for an opening tag before it is pushed, for a
// closing tag before the top is popped. The text is what came before the tag (or
// after the last one, for mOnEnd), collapsed unless the parse keeps white space.
// The contents are the raw text between the angle brackets (after the solidus of a
// closing tag). Setting stop ends the parse; mOnEnd still follows.

#include "HTML/tHTMLTag.h"
#include "StringsAndText/tString.h"

#include <vector>

class tHTMLHandler
{
public:
    virtual ~tHTMLHandler() = default;

    virtual void mOnTagOpen(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                            const tString& text, bool& stop, const tString& contents) = 0;
    virtual void mOnTagClose(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                             const tString& text, bool& stop, const tString& contents) = 0;
    virtual void mOnEnd(const std::vector<tHTMLTag>& openTags, const tString& text) = 0;

protected:
    tHTMLHandler() = default;
    tHTMLHandler(const tHTMLHandler&) = default;
    tHTMLHandler& operator=(const tHTMLHandler&) = default;
};
