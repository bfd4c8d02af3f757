#pragma once

#include "HTML/tHTMLHandler.h"
#include "UserInterface/Text/tUIHTMLStyle.h"

#include <vector>

class tUIWrappedText;

// Turns the tokenizer's events into the runs and line breaks of a wrapped text:
// "b", "i" and "u" style the runs inside them, "br" breaks the line, "ol" and
// "ul" hold "li" items, numbered or with a dash, indented by their depth. Any
// other tag is shown as written. Styles and lists left open at the end stay so.
class tUIWrappedTextHTMLHandler : public tHTMLHandler
{
public:
    struct tList
    {
        bool fOrdered = false;
        long fItemCount = 0;
    };

    // Empties the wrapped text (not owned), so that every parse starts afresh.
    tUIWrappedTextHTMLHandler(tUIWrappedText* text, const tUIHTMLStyle& defaultStyle,
                              long levelIndent, long itemIndent);

    void mOnTagOpen(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags, const tString& text,
                    bool& stop, const tString& contents) override;
    void mOnTagClose(const tHTMLTag& tag, const std::vector<tHTMLTag>& openTags,
                     const tString& text, bool& stop, const tString& contents) override;
    void mOnEnd(const std::vector<tHTMLTag>& openTags, const tString& text) override;

    const tUIHTMLStyle& mGetDefaultStyle() const { return fDefaultStyle; }
    void mSetDefaultStyle(const tUIHTMLStyle& style) { fDefaultStyle = style; }
    // The innermost open style, or the default one.
    const tUIHTMLStyle& mGetLastStyle() const;
    // Opens a style: the last one with the bit added.
    void mAddNewFontWithStyle(tFont::eStyleBits bit);

private:
    // Text before a tag becomes a run in the last style at the current indent.
    void mAppendPendingText(const tString& text);
    void mAppendRun(const tString& text);
    // "<", the contents, ">" (or "</" for a closing tag) as three runs.
    void mAppendTagAsText(const char* opening, const tString& contents);
    void mOpenListItem();
    long mDepthIndent() const;

    tUIWrappedText* fText;
    std::vector<tUIHTMLStyle> fStyles;
    tUIHTMLStyle fDefaultStyle;
    std::vector<tList> fLists;
    long fCurrentIndent = 0;
    long fLevelIndent;
    long fItemIndent;
};
