/*
 * Builds a wrapped text's runs and breaks from the parser's tag events. Each event first appends
 * the text that came before its tag, in the innermost style and at the current indent, and only
 * then acts on the tag. Style tags push or pop a style, list tags push or pop a list, and an item
 * starts a new line with its number or dash. The indent is the list depth times the level indent,
 * plus the item indent for an item's text.
 */
#include "UserInterface/Text/tUIWrappedTextHTMLHandler.h"

#include "UserInterface/Text/tUIWrappedText.h"

#include <cstring>

namespace
{

bool IsTag(const tHTMLTag& tag, const char* name)
{
    const tString& actual = tag.mGetName();
    return tString::mStrCmp(actual, name) == 0 && actual.mStrLen() == long(std::strlen(name));
}

} // namespace

tUIWrappedTextHTMLHandler::tUIWrappedTextHTMLHandler(tUIWrappedText* text,
                                                     const tUIHTMLStyle& defaultStyle,
                                                     long levelIndent, long itemIndent)
    : fText(text), fDefaultStyle(defaultStyle), fLevelIndent(levelIndent), fItemIndent(itemIndent)
{
    // Runs from an earlier parse, or runs appended by hand, never mix with the new ones.
    if (fText != nullptr)
        fText->mClearBaseElements();
}

const tUIHTMLStyle& tUIWrappedTextHTMLHandler::mGetLastStyle() const
{
    return fStyles.empty() ? fDefaultStyle : fStyles.back();
}

void tUIWrappedTextHTMLHandler::mAddNewFontWithStyle(tFont::eStyleBits bit)
{
    // Copying the last style keeps its font and earlier bits, so "<b><i>" gives a style with both
    // bits.
    tUIHTMLStyle style = mGetLastStyle();
    style.fStyleBits |= bit;
    fStyles.push_back(style);
}

void tUIWrappedTextHTMLHandler::mOnTagOpen(const tHTMLTag& tag, const std::vector<tHTMLTag>&,
                                           const tString& text, bool&, const tString& contents)
{
    mAppendPendingText(text);
    if (IsTag(tag, "b"))
        mAddNewFontWithStyle(tFont::kBold);
    else if (IsTag(tag, "i"))
        mAddNewFontWithStyle(tFont::kItalic);
    else if (IsTag(tag, "u"))
        mAddNewFontWithStyle(tFont::kUnderlined);
    else if (IsTag(tag, "br"))
    {
        if (fText != nullptr)
            fText->mAppendNewline(mGetLastStyle());
    }
    else if (IsTag(tag, "ol"))
        fLists.push_back(tList{true, 0});
    else if (IsTag(tag, "ul"))
        fLists.push_back(tList{false, 0});
    else if (IsTag(tag, "li"))
        mOpenListItem();
    else
        mAppendTagAsText("<", contents);
}

void tUIWrappedTextHTMLHandler::mOnTagClose(const tHTMLTag& tag, const std::vector<tHTMLTag>&,
                                            const tString& text, bool&, const tString& contents)
{
    // Text before any closing tag is shown, "br" included: "<i>a</br>b</i>"
    // keeps its "a".
    mAppendPendingText(text);
    if (IsTag(tag, "b") || IsTag(tag, "i") || IsTag(tag, "u"))
    {
        // The newest style is popped whatever its kind, so in "<b><i>x</b>y" the y stays bold. A
        // closing style tag with none open changes nothing.
        if (!fStyles.empty())
            fStyles.pop_back();
    }
    else if (IsTag(tag, "ul") || IsTag(tag, "ol"))
    {
        if (!fLists.empty())
            fLists.pop_back();
        // Later text drops back to the new depth: once the only list is closed it stands at 0.
        fCurrentIndent = mDepthIndent();
    }
    else if (!IsTag(tag, "br") && !IsTag(tag, "li"))
        mAppendTagAsText("</", contents);
}

void tUIWrappedTextHTMLHandler::mOnEnd(const std::vector<tHTMLTag>&, const tString& text)
{
    // The text after the last tag stands at no indent, even inside a list item.
    if (!text.mIsEmpty() && fText != nullptr)
        fText->mAppendString(text, mGetLastStyle(), 0);
}

void tUIWrappedTextHTMLHandler::mAppendPendingText(const tString& text)
{
    if (!text.mIsEmpty())
        mAppendRun(text);
}

void tUIWrappedTextHTMLHandler::mAppendRun(const tString& text)
{
    if (fText != nullptr)
        fText->mAppendString(text, mGetLastStyle(), fCurrentIndent);
}

void tUIWrappedTextHTMLHandler::mAppendTagAsText(const char* opening, const tString& contents)
{
    mAppendRun(tString(opening));
    mAppendRun(contents);
    mAppendRun(tString(">"));
}

void tUIWrappedTextHTMLHandler::mOpenListItem()
{
    // An item outside any list gets an unordered list of its own, which stays open and counts in
    // the depth, so "<li>x" is indented one level.
    if (fLists.empty())
        fLists.push_back(tList{false, 0});
    if (fText == nullptr)
        return;
    // Every item starts on a new line. A first item with nothing before it therefore leaves an
    // empty first line.
    fText->mAppendNewline(mGetLastStyle());
    tList& list = fLists.back();
    tString prefix;
    if (list.fOrdered)
        prefix.mSetInt64s(++list.fItemCount).mAppendString(".");
    else
        prefix = tString("-");
    // The marker stands at the depth indent and the item's text one item indent further. With 30
    // and 20, one level puts the marker at 30 and the text at 50, and two levels put them at 60
    // and 80.
    fText->mAppendString(prefix, mGetLastStyle(), mDepthIndent());
    fCurrentIndent = mDepthIndent() + fItemIndent;
}

long tUIWrappedTextHTMLHandler::mDepthIndent() const
{
    return long(fLists.size()) * fLevelIndent;
}
