#pragma once

#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIPropertyHandler.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>
#include <list>
#include <vector>

struct tKeyEvent;

// Which typed characters a text box takes.
enum eTextBoxFilterType : int32_t
{
    kTextBoxFilterNone = 0,
    kTextBoxFilterNumeric = 1, // "0" to "9" only
    kTextBoxFilterCustom = 2,  // whatever the custom filter function does
};

template <>
struct tUIValueTraits<eTextBoxFilterType>
{
    static constexpr const char* kTypeName = "eTextBoxFilterType";
    static constexpr bool kHasTextForm = true;
    static constexpr eTextBoxFilterType kEmptyTextValue = kTextBoxFilterNone;
    static constexpr tUIEnumName<eTextBoxFilterType> kNames[] = {
        {kTextBoxFilterNone, "None"},
        {kTextBoxFilterNumeric, "Numeric"},
        {kTextBoxFilterCustom, "Custom"},
    };
};

// One run of the text drawn with one font at one place; the text box keeps a
// single one over the whole text.
struct tTextBoxStringElement
{
    tFont* fFont = nullptr; // owned by the text box's font list
    long fX = 0;            // moves as the line scrolls
    long fY = 0;
    unsigned long fStart = 0;
    unsigned long fLength = 0;
};

// text, caret, anchor, size limit, allowance, key, backspace enabled; true
// when it changed the text.
using tTextBoxCustomFilter = bool (*)(tString& text, unsigned long& caret, unsigned long& anchor,
                                      long sizeLimit, long& allowance, const tKeyEvent& key,
                                      bool backspaceEnabled);

// "Text": the box's own text; writing it replaces the text as mSetText does.
class tTextPropertyHandler : public tUIPropertyHandler<tString>
{
public:
    void mGetValue(const tUIObject* object, const tString& name, tString& out) override;
    bool mReadFromString(tUIObject* object, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* object, const tString& name, tString value) override;
    bool mWriteToString(const tUIObject* object, const tString& name, tString& out) override;
};

// A single-line text entry with a blinking caret, a selection between caret
// and anchor, clipboard commands and an input filter.
class tTextBox : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tTextBox";
    static constexpr const char* kTagName = "TextBox";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;
    using tElementList = std::list<tTextBoxStringElement>;

    tTextBox();
    ~tTextBox() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mSetText(const tString& text) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    bool mHasSomethingToDraw() const override;
    void mFinishedLoading() override;
    void mOnKeyDown(tUIKeyEventArgs* args) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;

    // An editing or caret command; true when the key was one and was consumed.
    virtual bool mConvertKeyValueToControlAction(unsigned long key, uint32_t modifiers);
    // The caret's pixel place from its index; scrolls its line to keep it in.
    virtual void mReCalcCaretPos();
    virtual void mRaiseValueChangedEvent();
    // The caret to the character boundary nearest a point (control coordinates).
    virtual void mFindMousePositionInText(long x, long y);
    // The character an engine key value types under the filter; 0xFFFF: none.
    virtual unsigned short mConvertKeyValueToWideChar(unsigned long key, uint32_t modifiers);

    const tString& mGetText() const { return fText; }
    void mGetSubText(unsigned long start, unsigned long count, tString& out) const;
    // Empties text and elements, back to one element at (2, 1); no event.
    void mClearText();

    eTextBoxFilterType mGetFilterType() const { return fFilterType; }
    void mSetFiltertype(eTextBoxFilterType type);
    long mGetInputSizeLimit() const { return fInputSizeLimit; }
    void mSetInputSizeLimit(long limit);
    const tString& mGetInvalidCharacters() const { return fInvalidCharacters; }
    void mSetInvalidCharacters(const tString& characters);
    void mSetCustomFilter(tTextBoxCustomFilter filter) { fCustomFilter = filter; }
    long mGetTextXOffset() const;
    long mGetTextYOffset() const;
    bool mIsTextHidden() const { return fTextHidden; }
    bool mIsBackspaceEnabled() const { return fBackspaceEnabled; }

    bool mDrawCaret() const { return fCaretShown; }
    void mGetCaretInfo(tUIRect& rect, tColor& color, bool& filled) const;
    void mGetHighlightInfo(std::vector<tUIRect>& rects, tColor& color) const;
    void mSetHighlightInfoToCaretInfo();
    unsigned long mGetCaretIndex() const { return fCaretIndex; }
    unsigned long mGetAnchorIndex() const { return fAnchorIndex; }
    long mGetCaretX() const { return fCaretX; }
    long mGetCaretY() const { return fCaretY; }
    double mGetBlinkStart() const { return fBlinkStart; }

    tTextBoxStringElement* mGetStringElementAt(unsigned long index);
    const tTextBoxStringElement* mGetStringElementAt(unsigned long index) const;
    tElementList::iterator mGetStringElementIterAt(unsigned long index);
    tElementList::iterator mGetStringElementIterBegin() { return fElements.begin(); }
    tElementList::iterator mGetStringElementIterEnd() { return fElements.end(); }
    tElementList::const_iterator mGetVisibleStringElementIterFirst() const;
    tElementList::const_iterator mGetVisibleStringElementIterLast() const;
    tElementList::const_iterator mGetStringElementListEnd() const { return fElements.end(); }
    // The text as drawn: one "*" per character while hidden. Valid until the
    // text next changes.
    const tString& mGetDisplayText() const;

    tUIMulticastEventHandler<tUINotifyEventArgs> fValueChangedEvent;

private:
    void mResetBlink() { fBlinkStart = 0; }
    void mAppendFirstElement();
    void mFinishEdit();
    void mSetCaretLineLengthToText();
    void mSetFirstElementLengthToText();
    void mReplaceRange(unsigned long lo, unsigned long hi, const tString& insert);
    void mTypeCharacter(unsigned short character);
    void mCopySelection();
    void mPaste();
    long mPrefixWidth(const tString& shown, const tTextBoxStringElement& element,
                      unsigned long from, unsigned long count) const;

    tElementList fElements;
    std::vector<tFont*> fFonts;
    tString fText;
    bool fHadFocus = false;
    bool fCaretShown = false;
    unsigned long fCaretIndex = 0;
    unsigned long fCaretLine = 0;
    double fBlinkStart = 0;
    long fCaretX = 0;
    long fCaretY = 0;
    eTextBoxFilterType fFilterType = kTextBoxFilterNone;
    unsigned long fAnchorIndex = 0;
    unsigned long fAnchorLine = 0;
    long fAnchorX = 0;
    long fAnchorY = 0;
    bool fBackspaceEnabled = true;
    bool fTextHidden = false;
    long fInputSizeLimit = -1;
    long fSizeLimitAllowance = 0;
    tTextBoxCustomFilter fCustomFilter = nullptr;
    tString fInvalidCharacters;
    mutable tString fMask; // the hidden text as drawn, made again when its length changes
};

class tTextBoxRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
