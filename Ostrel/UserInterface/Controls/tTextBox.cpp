/*
 * Edits a text held in fText and laid out as a list of string elements; each element has a start
 * index, a length, an x and y position and a font taken from fFonts, which this control owns. The
 * caret and the anchor each keep an index, a line and a pixel position, and together they mark the
 * selection. mReCalcCaretPos turns the caret index into pixels and scrolls its line sideways to
 * keep the caret inside the control. Mouse presses and drags map the pointer back to an index with
 * mFindMousePositionInText. tTextPropertyHandler connects the "Text" property to mGetText and
 * mSetText. While the control has a parent it is registered for updates, which drive the caret's
 * blinking. The renderer draws the background, border, highlight, caret and visible elements in
 * that order.
 */
#include "UserInterface/Controls/tTextBox.h"

#include "Graphics/tUIGraphicsInterface.h"
#include "UserInterface/Core/tCommonControlRenderer.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIKeyEventArgs.h"
#include "UserInterface/Core/tUIManager.h"
#include "UserInterface/Core/tUIMouseEventArgs.h"
#include "UserInterface/Core/tUIProperty.h"

#include <algorithm>
#include <string>

namespace
{

bool Is(const tString& name, const char* text)
{
    return tString::mStrCmp(name, text, -1) == 0;
}

// Character by character: a comparison of whole strings stops early on long
// wide texts.
bool SameText(const tString& a, const tString& b)
{
    // The lengths are compared first, so texts of different lengths are rejected without reading
    // any characters.
    const long length = a.mStrLen();
    if (length != b.mStrLen())
        return false;
    for (long i = 0; i < length; ++i)
        if (a.mGetCharAt(static_cast<unsigned long>(i)) !=
            b.mGetCharAt(static_cast<unsigned long>(i)))
            return false;
    return true;
}

} // namespace

// Text property

void tTextPropertyHandler::mGetValue(const tUIObject* object, const tString&, tString& out)
{
    // For an object that is not a text box, out is left untouched.
    if (const auto* box = dynamic_cast<const tTextBox*>(object))
        out = box->mGetText();
}

bool tTextPropertyHandler::mReadFromString(tUIObject* object, const tString& name,
                                           const tString& text)
{
    // Returns false for objects that are not text boxes, so the caller can tell the value was not
    // applied.
    if (dynamic_cast<tTextBox*>(object) == nullptr)
        return false;
    // The string is taken as it is and goes through the same path as a direct set.
    mSetValue(object, name, tString(text));
    return true;
}

void tTextPropertyHandler::mSetValue(tUIObject* object, const tString&, tString value)
{
    if (auto* box = dynamic_cast<tTextBox*>(object))
        box->mSetText(value);
}

bool tTextPropertyHandler::mWriteToString(const tUIObject* object, const tString& name,
                                          tString& out)
{
    if (dynamic_cast<const tTextBox*>(object) == nullptr)
        return false;
    mGetValue(object, name, out);
    return true;
}

// Construction and metadata

tTextBox::tTextBox()
{
    // These fields match the defaults overridden in mDeclareMetaData, so a new box agrees with its
    // property table.
    fBorderThickness = tUIThickness(1);
    fClippingEnabled = true;
    tFont font;
    mGetFont(font);
    // A heap copy of the current font is owned by fFonts and deleted in the destructor or when the
    // font changes.
    fFonts.push_back(new tFont(font));
    fText = tString();
    // After construction there is always one element, pointing at the first font.
    mAppendFirstElement();
}

tTextBox::~tTextBox()
{
    for (tFont* font : fFonts)
        delete font;
    fFonts.clear();
    // Unregisters even if mOnRemovedFromParent already did so, so a destroyed box is never left
    // registered for updates.
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tTextBox::mStaticGetMetaData()
{
    return tObjectMetaData<tTextBox>::mGetInstance();
}

tUIMetaData* tTextBox::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tTextBox::mDeclareMetaData(tUIMetaData& table)
{
    constexpr uint32_t kNotify = kPropertyNotifyOwner;
    constexpr uint32_t kRendering = kPropertyNotifyOwner | kPropertyAffectsRendering;
    constexpr uint32_t kInherited = kPropertyNotifyOwner | kPropertyInherited;
    table.mDeclareHandlerProperty<tString, tTextPropertyHandler>(
        tString("Text"), kPropertyNotifyOwner | kPropertyAffectsLayout);
    table.mDeclareProperty<eTextBoxFilterType>(tString("InputType"), kRendering,
                                               kTextBoxFilterNone);
    table.mDeclareProperty<tColor>(tString("HighlightColor"), kRendering, tColor(0, 0, 255, 255));
    table.mDeclareProperty<bool>(tString("BackspaceEnabled"), kInherited, true);
    table.mDeclareProperty<bool>(tString("TextHidden"), kInherited, false);
    // Declared with no flags, unlike its neighbours, and defaulting to -1. Its cached field is
    // read in mFinishedLoading and written directly by mSetInputSizeLimit.
    table.mDeclareProperty<int32_t>(tString("InputSizeLimit"), 0, -1);
    table.mDeclareProperty<tString>(tString("InvalidCharacters"), kNotify, tString());
    table.mDeclareProperty<int32_t>(tString("TextXOffset"), kRendering, 0);
    table.mDeclareProperty<int32_t>(tString("TextYOffset"), kRendering, 0);
    // "Text" is the default property.
    table.mSetDefaultProperty(tString("Text"));
    table.mOverridePropertyDefaultValue<tColor>(tString("BorderColor"), tColor(0, 0, 0, 255));
    table.mOverridePropertyDefaultValue<tUIThickness>(tString("BorderThickness"), tUIThickness(1));
    table.mOverridePropertyDefaultValue<tColor>(tString("Color"), tColor(255, 255, 255, 255));
    table.mOverridePropertyDefaultValue<bool>(tString("ClippingEnabled"), true);
}

void tTextBox::mGetTagNameImpl(tString& out) const
{
    out = tString(kTagName);
}

void tTextBox::mGetDefaultRendererName(tString& name) const
{
    name = tString("DefaultTextBox");
}

void tTextBox::mAppendFirstElement()
{
    tTextBoxStringElement element;
    element.fFont = fFonts.empty() ? nullptr : fFonts.front();
    // The first element's text is offset by 2 across and 1 down within the control.
    element.fX = 2;
    element.fY = 1;
    fElements.push_back(element);
}

// Properties

void tTextBox::mOnPropertyChanged(const tUIProperty* property)
{
    // The base class sees every change before the fields cached here are refreshed.
    tUIControl::mOnPropertyChanged(property);
    if (property == nullptr)
        return;
    const tString& name = property->mGetName();
    tUIMetaData* table = mGetMetaData();
    if (Is(name, "InputType"))
    {
        // The read starts from the current type, so a failed read finds no change and leaves the
        // text alone.
        eTextBoxFilterType type = fFilterType;
        table->mGetPropertyValue<eTextBoxFilterType>(this, name, type);
        if (type != fFilterType)
        {
            // An emptied text leaves no room for the caret or anchor past 0.
            fText = tString();
            fCaretIndex = 0;
            fCaretLine = 0;
            mReCalcCaretPos();
            // mReCalcCaretPos sets the line length to the caret prefix, so the full text length is
            // restored after it. The selection then collapses onto the caret.
            mSetFirstElementLengthToText();
            mSetHighlightInfoToCaretInfo();
            fFilterType = type;
        }
    }
    else if (Is(name, "BackspaceEnabled"))
        table->mGetPropertyValue<bool>(this, name, fBackspaceEnabled);
    else if (Is(name, "TextHidden"))
        table->mGetPropertyValue<bool>(this, name, fTextHidden);
    else if (Is(name, "InputSizeLimit"))
    {
        // The property is stored as int32_t, so the value passes through that type in both
        // directions.
        int32_t limit = static_cast<int32_t>(fInputSizeLimit);
        table->mGetPropertyValue<int32_t>(this, name, limit);
        fInputSizeLimit = limit;
    }
    else if (Is(name, "InvalidCharacters"))
        table->mGetPropertyValue<tString>(this, name, fInvalidCharacters);
    else if (Is(name, "Font"))
    {
        // The old fonts are deleted here, so every element has to be pointed at the new font, as
        // the loop below does, before anything draws or measures with it.
        for (tFont* font : fFonts)
            delete font;
        fFonts.clear();
        tFont font;
        mGetFont(font);
        fFonts.push_back(new tFont(font));
        for (tTextBoxStringElement& element : fElements)
            element.fFont = fFonts.front();
        // Without a graphics interface there is nothing to measure with: the
        // size stays.
        if (tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface())
        {
            // The height of an empty string serves as the line height, and the box is resized to
            // it.
            const long height = graphics->mGetStringHeight(tString(), *fFonts.front(), 0, 0);
            // A negative measurement is treated as 0.
            mSetHeight(static_cast<unsigned long>(std::max(0L, height)));
        }
    }
}

void tTextBox::mFinishedLoading()
{
    tUIControl::mFinishedLoading();
    tUIMetaData* table = mGetMetaData();
    // Once loading is done, the fields are refreshed from the property table, since values set
    // while loading may not have reached them yet.
    table->mGetPropertyValue<bool>(this, tString("BackspaceEnabled"), fBackspaceEnabled);
    table->mGetPropertyValue<eTextBoxFilterType>(this, tString("InputType"), fFilterType);
    table->mGetPropertyValue<bool>(this, tString("TextHidden"), fTextHidden);
    int32_t limit = static_cast<int32_t>(fInputSizeLimit);
    table->mGetPropertyValue<int32_t>(this, tString("InputSizeLimit"), limit);
    fInputSizeLimit = limit;
}

void tTextBox::mSetFiltertype(eTextBoxFilterType type)
{
    // The property and the cached field are both set, so the field is up to date without waiting
    // for a change notification.
    mGetMetaData()->mSetPropertyValue<eTextBoxFilterType>(this, tString("InputType"), type);
    fFilterType = type;
}

void tTextBox::mSetInputSizeLimit(long limit)
{
    mGetMetaData()->mSetPropertyValue<int32_t>(this, tString("InputSizeLimit"),
                                               static_cast<int32_t>(limit));
    fInputSizeLimit = limit;
}

void tTextBox::mSetInvalidCharacters(const tString& characters)
{
    mGetMetaData()->mSetPropertyValue<tString>(this, tString("InvalidCharacters"), characters);
    fInvalidCharacters = characters;
}

long tTextBox::mGetTextXOffset() const
{
    int32_t offset = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, tString("TextXOffset"), offset);
    return offset;
}

long tTextBox::mGetTextYOffset() const
{
    int32_t offset = 0;
    mGetMetaData()->mGetPropertyValue<int32_t>(this, tString("TextYOffset"), offset);
    return offset;
}

// Text

void tTextBox::mGetSubText(unsigned long start, unsigned long count, tString& out) const
{
    // A start at or past the end gives an empty string, and the count is cut at the end. Example:
    // "hello", start 3, count 10 gives "lo".
    const auto length = static_cast<unsigned long>(fText.mStrLen());
    if (start >= length)
    {
        out = tString();
        return;
    }
    out = fText.mSubStr(start, std::min(count, length - start));
}

const tString& tTextBox::mGetDisplayText() const
{
    // Returns a reference to either fText or fMask; the mask is rebuilt when the text length
    // changes.
    if (!fTextHidden)
        return fText;
    // The mask depends on the length alone, so it is made once per length.
    const long length = fText.mStrLen();
    if (fMask.mStrLen() != length)
        fMask.mSetString(std::string(static_cast<std::size_t>(length), '*').c_str(), length,
                         kStringEncodingChar);
    return fMask;
}

void tTextBox::mSetText(const tString& text)
{
    if (SameText(text, fText))
        return;
    fText = text;
    // The caret moves to the first line, and its index is capped at the new length. Example: a
    // caret at 8 over a new 5-character text moves to 5.
    fCaretLine = 0;
    fCaretIndex = std::min(fCaretIndex, static_cast<unsigned long>(fText.mStrLen()));
    mReCalcCaretPos();
    mSetFirstElementLengthToText();
    // The selection collapses, and the value-changed event is raised only when the text really
    // differs.
    mSetHighlightInfoToCaretInfo();
    mInvalidateRendering();
    mRaiseValueChangedEvent();
}

void tTextBox::mClearText()
{
    fText = tString();
    // Replacing the elements with a single fresh one clears any sideways scroll. mReCalcCaretPos
    // runs while the list is empty, which sets the caret position to 0, 0. No value-changed event
    // is raised.
    fElements.clear();
    fCaretIndex = 0;
    fAnchorIndex = 0;
    mReCalcCaretPos();
    mAppendFirstElement();
}

void tTextBox::mSetFirstElementLengthToText()
{
    if (!fElements.empty())
        fElements.front().fLength = static_cast<unsigned long>(fText.mStrLen());
}

void tTextBox::mSetCaretLineLengthToText()
{
    if (tTextBoxStringElement* line = mGetStringElementAt(fCaretLine))
        line->fLength = static_cast<unsigned long>(fText.mStrLen());
}

void tTextBox::mRaiseValueChangedEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fValueChangedEvent.mInvoke(this, &args);
}

void tTextBox::mFinishEdit()
{
    // mReCalcCaretPos leaves the caret line's length at the caret prefix, so the full length is
    // set again after it, before the event is raised and the selection collapses.
    mReCalcCaretPos();
    mSetCaretLineLengthToText();
    mRaiseValueChangedEvent();
    mSetHighlightInfoToCaretInfo();
}

void tTextBox::mReplaceRange(unsigned long lo, unsigned long hi, const tString& insert)
{
    const auto length = static_cast<unsigned long>(fText.mStrLen());
    // lo is capped at the length and hi is clamped to lo..length, so a reversed range becomes an
    // insert at lo. Example: "abcdef" with lo 2, hi 4 and insert "X" gives "abXef".
    lo = std::min(lo, length);
    hi = std::clamp(hi, lo, length);
    tString result = fText.mSubStr(0, lo);
    result.mAppendString(insert);
    if (hi < length)
        result.mAppendString(fText.mSubStr(hi));
    fText = result;
}

// Elements

tTextBoxStringElement* tTextBox::mGetStringElementAt(unsigned long index)
{
    auto it = mGetStringElementIterAt(index);
    return it == fElements.end() ? nullptr : &*it;
}

const tTextBoxStringElement* tTextBox::mGetStringElementAt(unsigned long index) const
{
    return const_cast<tTextBox*>(this)->mGetStringElementAt(index);
}

tTextBox::tElementList::iterator tTextBox::mGetStringElementIterAt(unsigned long index)
{
    // An index past the last element gives end(), which mGetStringElementAt turns into nullptr.
    if (index >= fElements.size())
        return fElements.end();
    auto it = fElements.begin();
    std::advance(it, static_cast<long>(index));
    return it;
}

tTextBox::tElementList::const_iterator tTextBox::mGetVisibleStringElementIterFirst() const
{
    if (fElements.empty())
        return fElements.end();
    auto previous = fElements.begin();
    // Returns the element just before the first one whose y is 0 or more, so a line that starts
    // above the top is still drawn. If the first element already has y of 0 or more, begin is
    // returned; if none does, the last element is.
    for (auto it = fElements.begin(); it != fElements.end(); ++it)
    {
        if (it->fY >= 0)
            return previous;
        previous = it;
    }
    return previous;
}

tTextBox::tElementList::const_iterator tTextBox::mGetVisibleStringElementIterLast() const
{
    if (fElements.empty())
        return fElements.end();
    uint32_t height = 0;
    // Returns the element just before the first one that starts at or below the control's
    // "Height". If every element starts above it, the last element is returned.
    mGetMetaData()->mGetPropertyValue<uint32_t>(this, tString("Height"), height);
    auto previous = fElements.begin();
    for (auto it = fElements.begin(); it != fElements.end(); ++it)
    {
        if (it->fY >= static_cast<long>(height))
            return previous;
        previous = it;
    }
    return previous;
}

// Caret and selection

long tTextBox::mPrefixWidth(const tString& shown, const tTextBoxStringElement& element,
                            unsigned long from, unsigned long count) const
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // A zero count, a missing graphics interface or a missing font all give width 0 without any
    // measuring.
    if (graphics == nullptr || element.fFont == nullptr || count == 0)
        return 0;
    return graphics->mGetStringWidth(shown, *element.fFont, static_cast<long>(from),
                                     static_cast<long>(count));
}

void tTextBox::mReCalcCaretPos()
{
    tTextBoxStringElement* element = mGetStringElementAt(fCaretLine);
    if (tUIManager::mGetUIManager() == nullptr || tUIManager::mGetGraphicsInterface() == nullptr ||
        element == nullptr)
    {
        fCaretX = 0;
        fCaretY = 0;
        return;
    }
    const tString& shown = mGetDisplayText();
    // A caret index before the line's start counts as a prefix of 0 characters.
    const unsigned long length = fCaretIndex > element->fStart ? fCaretIndex - element->fStart : 0;
    fCaretX = mPrefixWidth(shown, *element, element->fStart, length) + element->fX;
    fCaretY = element->fY;
    const long width = mGetActualWidth(true);
    // Scrolls the line left so the caret sits 3 inside the right edge. Example: width 100 and
    // caret x 120 shift the line by -23 and put the caret at 97.
    if (fCaretX > width)
    {
        element->fX += width - fCaretX - 3;
        fCaretX = width - 3;
    }
    // Scrolls the line right by the overshoot so the caret rests at 0.
    if (fCaretX < 0)
    {
        element->fX -= fCaretX;
        fCaretX = 0;
    }
    // The line's length becomes the caret prefix length; callers that need the full length set it
    // again afterwards.
    element->fLength = length;
}

void tTextBox::mFindMousePositionInText(long x, long y)
{
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    if (tUIManager::mGetUIManager() == nullptr || graphics == nullptr || fElements.empty())
        return;
    const tString& shown = mGetDisplayText();
    unsigned long lineIndex = 0;
    auto line = fElements.begin();
    bool found = false;
    for (auto it = fElements.begin(); it != fElements.end(); ++it, ++lineIndex)
    {
        const long height =
            it->fFont != nullptr
                ? graphics->mGetStringHeight(shown, *it->fFont, static_cast<long>(it->fStart),
                                             static_cast<long>(it->fLength))
                : 0;
        // A line is hit when y lies between its top and its top plus the height of its text.
        if (y >= it->fY && y <= it->fY + height)
        {
            line = it;
            found = true;
            break;
        }
    }
    // A y under every line falls to the last line.
    if (!found)
    {
        line = std::prev(fElements.end());
        lineIndex = static_cast<unsigned long>(fElements.size() - 1);
    }
    fCaretLine = lineIndex;
    fCaretY = line->fY;
    const unsigned long length = line->fLength;
    const long left = line->fX;
    const long right = left + mPrefixWidth(shown, *line, line->fStart, length);
    if (x > left && x < right)
    {
        // The prefix widths grow with n: a bisection finds the last prefix
        // that ends at or before x in a logarithmic number of measurements.
        const long dx = x - left;
        unsigned long lo = 0;
        unsigned long hi = length;
        while (hi - lo > 1)
        {
            const unsigned long mid = lo + (hi - lo) / 2;
            if (mPrefixWidth(shown, *line, line->fStart, mid) <= dx)
                lo = mid;
            else
                hi = mid;
        }
        const long before = left + mPrefixWidth(shown, *line, line->fStart, lo);
        const long after = left + mPrefixWidth(shown, *line, line->fStart, lo + 1);
        // Takes whichever boundary is nearer. Example: with left 0 and prefix widths 0, 7, 14 and
        // 21, x = 10 ends the bisection at lo 1; the midpoint (7 + 14) / 2 = 10 is not above x, so
        // the index is start + 2.
        fCaretIndex = line->fStart + (x < (before + after) / 2 ? lo : lo + 1);
        mReCalcCaretPos();
        // Restores the full line length that mReCalcCaretPos replaced with the caret prefix.
        mSetCaretLineLengthToText();
    }
    else if (x <= left)
    {
        // A press at or left of the text goes to the line's start, and a press at or past its
        // right end goes to the line's end. Neither case calls mReCalcCaretPos.
        fCaretX = left;
        fCaretIndex = line->fStart;
    }
    else
    {
        fCaretX = right;
        fCaretIndex = line->fStart + length;
    }
}

void tTextBox::mSetHighlightInfoToCaretInfo()
{
    // Copying the caret into the anchor collapses the selection to an empty one.
    fAnchorIndex = fCaretIndex;
    fAnchorLine = fCaretLine;
    fAnchorX = fCaretX;
    fAnchorY = fCaretY;
}

void tTextBox::mGetCaretInfo(tUIRect& rect, tColor& color, bool& filled) const
{
    // The colour and fill are always set. When there is no graphics interface, line or font, the
    // function returns early and rect keeps the caller's value.
    color = tColor(0, 0, 0, 255);
    filled = true;
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    const tTextBoxStringElement* line = mGetStringElementAt(fCaretLine);
    if (graphics == nullptr || line == nullptr || line->fFont == nullptr)
        return;
    const tString& shown = mGetDisplayText();
    // The caret is 2 wide and as tall as the line's text, and it is shifted by the text offset
    // properties.
    rect = tUIRect(static_cast<int32_t>(fCaretX + mGetTextXOffset()),
                   static_cast<int32_t>(fCaretY + mGetTextYOffset()), 2,
                   static_cast<int32_t>(graphics->mGetStringHeight(
                       shown, *line->fFont, static_cast<long>(line->fStart),
                       static_cast<long>(line->fLength))));
}

void tTextBox::mGetHighlightInfo(std::vector<tUIRect>& rects, tColor& color) const
{
    color = tColor(0, 0, 255, 255);
    mGetMetaData()->mGetPropertyValue<tColor>(this, tString("HighlightColor"), color);
    tUIGraphicsInterface* graphics = tUIManager::mGetGraphicsInterface();
    // An empty selection or a missing graphics interface adds no rectangles, though the colour is
    // still set.
    if (fCaretIndex == fAnchorIndex || graphics == nullptr)
        return;
    // The two ends are put in order, so the selection can run from either the caret or the anchor.
    const bool caretFirst = fCaretIndex < fAnchorIndex;
    const unsigned long startIndex = caretFirst ? fCaretIndex : fAnchorIndex;
    const unsigned long startLine = caretFirst ? fCaretLine : fAnchorLine;
    const unsigned long endIndex = caretFirst ? fAnchorIndex : fCaretIndex;
    const unsigned long endLine = caretFirst ? fAnchorLine : fCaretLine;
    const tString& shown = mGetDisplayText();
    const long xOffset = mGetTextXOffset();
    const long yOffset = mGetTextYOffset();
    // Adds one rectangle for each line from the first selected line to the last, stopping at the
    // first line that is missing or has no font.
    for (unsigned long index = startLine; index <= endLine; ++index)
    {
        const tTextBoxStringElement* element = mGetStringElementAt(index);
        if (element == nullptr || element->fFont == nullptr)
            break;
        // Measured from the line's current x, so a scrolled line keeps its
        // highlight under the characters.
        const unsigned long from = std::max(element->fStart, startIndex);
        const unsigned long lineEnd = element->fStart + element->fLength;
        // The piece on this line runs from max(start, line start) to min(end, line end).
        const unsigned long to = endIndex < lineEnd ? endIndex : lineEnd;
        const long x =
            element->fX + mPrefixWidth(shown, *element, element->fStart, from - element->fStart);
        // A line with no selected characters still adds a rectangle of empty size.
        const tUISize size =
            to > from ? graphics->mGetStringSize(shown, *element->fFont, static_cast<long>(from),
                                                 static_cast<long>(to - from))
                      : tUISize();
        rects.emplace_back(static_cast<int32_t>(x + xOffset),
                           static_cast<int32_t>(element->fY + yOffset),
                           static_cast<int32_t>(size.fWidth), static_cast<int32_t>(size.fHeight));
    }
}

// Life in the tree

void tTextBox::mOnAddedToParent(tUIControl* parent)
{
    tUIControl::mOnAddedToParent(parent);
    // Being registered for updates is what makes mOnUpdate, and so the caret's blink, run while
    // the box has a parent.
    tUIManager::mRegisterControlForUpdates(this);
}

void tTextBox::mOnRemovedFromParent(tUIControl* parent)
{
    tUIControl::mOnRemovedFromParent(parent);
    tUIManager::mUnregisterControlFromUpdates(this);
}

void tTextBox::mOnUpdate(double now)
{
    tUIControl::mOnUpdate(now);
    if (mHasFocus())
    {
        fHadFocus = true;
        const bool was = fCaretShown;
        // The caret shows for the first half second of each one-second cycle. Example: with a
        // start of 10.0, it shows at 10.3 and hides at 10.7; at 11.2 it is hidden and the cycle
        // restarts from there.
        const double d = now - fBlinkStart;
        if (d < 0.5)
            fCaretShown = true;
        else
            fCaretShown = false;
        if (d >= 1.0)
            fBlinkStart = now;
        // Drawing is invalidated only when visibility changes, not on every update.
        if (was != fCaretShown)
            mInvalidateRendering();
    }
    else if (fHadFocus)
    {
        // Runs once after focus is lost, hiding the caret and resetting the cycle.
        fHadFocus = false;
        fCaretShown = false;
        fBlinkStart = 0;
        mInvalidateRendering();
    }
}

bool tTextBox::mHasSomethingToDraw() const
{
    // The box has something to draw when it has text, has focus (for the caret), has a visible
    // colour or has a background.
    if (!fText.mIsEmpty() || mHasFocus())
        return true;
    return mGetColor().mGetAlpha() != 0 || mGetBackground() != nullptr;
}

// Mouse

void tTextBox::mOnMouseLeftButtonDown(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseLeftButtonDown(args);
    // The listener is added before the checks, so it is always paired with the removal on button
    // up.
    tUIManager::mAddMouseListener(this);
    // Presses already handled, or aimed at another control, do not move the caret.
    if (args == nullptr || args->mIsHandled() || args->mGetSource() != this)
        return;
    const tMouseEvent* mouse = args->mGetEventData();
    if (mouse == nullptr)
        return;
    tUIPoint point;
    mScreenToClientPoint(tUIPoint(mouse->fX, mouse->fY), point);
    mFindMousePositionInText(point.fX, point.fY);
    // With Shift held, the anchor stays put and the press extends the selection.
    if ((mouse->fModifiers & kModifierShift) == 0)
        mSetHighlightInfoToCaretInfo();
    mResetBlink();
    mInvalidateRendering();
    args->mSetHandled(true);
}

void tTextBox::mOnMouseMove(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseMove(args);
    if (!mHasFocus() || args == nullptr)
        return;
    const tMouseEvent* mouse = args->mGetEventData();
    if (args->mGetSource() == this && !args->mIsHandled() && mouse != nullptr &&
        (mouse->fButtons & kMouseButtonLeft) != 0)
    {
        tUIPoint point;
        mScreenToClientPoint(tUIPoint(mouse->fX, mouse->fY), point);
        mFindMousePositionInText(point.fX, point.fY);
        mInvalidateRendering();
    }
    // While focused, every move is marked handled, even when nothing is being dragged.
    args->mSetHandled(true);
}

void tTextBox::mOnMouseLeftButtonUp(tUIMouseEventArgs* args)
{
    tUIControl::mOnMouseLeftButtonUp(args);
    tUIManager::mRemoveMouseListener(this);
    if (args != nullptr && mHasFocus())
        args->mSetHandled(true);
}

// Drawing

void tTextBoxRenderer::mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const
{
    if (control == nullptr || graphics == nullptr)
        return;
    tUIRect rect;
    control->mGetControlRect(rect);
    tCommonControlRenderer::mApplyRenderState(control, graphics);
    tCommonControlRenderer::mRenderBackground(control, rect, 0.0f, graphics);
    tCommonControlRenderer::mRenderBorder(control, rect, graphics);
    // The background and border are drawn for any control; the text parts only for a text box.
    const auto* box = dynamic_cast<const tTextBox*>(control);
    if (box == nullptr)
        return;
    std::vector<tUIRect> highlights;
    tColor highlight;
    box->mGetHighlightInfo(highlights, highlight);
    // Highlights and caret are drawn before the text, so the characters appear on top of them.
    for (const tUIRect& r : highlights)
        graphics->mDrawRect(r.fLeft, r.fTop, r.fWidth, r.fHeight, highlight, true, nullptr);
    if (box->mDrawCaret())
    {
        tUIRect caret;
        tColor color;
        bool filled = true;
        box->mGetCaretInfo(caret, color, filled);
        graphics->mDrawRect(caret.fLeft, caret.fTop, caret.fWidth, caret.fHeight, color, filled,
                            nullptr);
    }
    const tString& shown = box->mGetDisplayText();
    const long xOffset = box->mGetTextXOffset();
    const long yOffset = box->mGetTextYOffset();
    tFont disabled;
    const bool enabled = control->mIsEnabled();
    // A disabled box draws every element in its disabled font.
    if (!enabled)
        control->mGetDisabledFont(disabled);
    auto it = box->mGetVisibleStringElementIterFirst();
    auto last = box->mGetVisibleStringElementIterLast();
    const auto end = box->mGetStringElementListEnd();
    // Draws from the first visible element up to and including the last one. It also stops at any
    // element whose top is below the control's height.
    for (; it != end; ++it)
    {
        if (it->fY > rect.fHeight)
            break;
        const tFont* font = enabled ? it->fFont : &disabled;
        if (font != nullptr)
        {
            tUIRect where(static_cast<int32_t>(it->fX + xOffset),
                          static_cast<int32_t>(it->fY + yOffset), rect.fWidth, rect.fHeight);
            graphics->mDrawText(shown, *font, where, kTextJustifyLeft, kTextJustifyTop, false,
                                static_cast<long>(it->fStart), static_cast<long>(it->fLength),
                                nullptr);
        }
        if (it == last)
            break;
    }
}
