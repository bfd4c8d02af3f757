#pragma once

#include "DrawText/tText.h"
#include "UserInterface/Core/tUIControl.h"
#include "UserInterface/Core/tUIMetaData.h"
#include "UserInterface/Core/tUIMulticastEventHandler.h"
#include "UserInterface/Core/tUINotifyEventArgs.h"
#include "UserInterface/Core/tUIPropertyHandler.h"
#include "UserInterface/Core/tUIRenderer.h"
#include "UserInterface/Core/tUIValueTraits.h"

#include <cstdint>
#include <vector>

class tFontManagerBase;
class tTextAttributes;
class tUIBitmapData;
class tUIGraphicsInterface;
struct tKeyEvent;

// The text-entry field: one or more lines in one font with a caret, a
// selection, keyboard and mouse editing, the clipboard, character filters, a
// length limit and hidden display. The whole text is rendered once into an
// image; a window of it that keeps the caret in view becomes the texture,
// reused until something changes.
//
// Positions count characters from the start, each line break one position.
class tEditText : public tUIControl
{
public:
    using tMetaDataParent = tUIControl;
    static constexpr const char* kClassName = "tEditText";
    static constexpr const char* kTagName = "EditText";
    static constexpr eUIObjectType kObjectType = kObjectTypeLeaf;
    // A selection colour of exactly this value is not set.
    static constexpr uint32_t kUnsetSelectionColor = 0x110F0B0Au; // (10, 11, 15, 17) packed

    tEditText();
    ~tEditText() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mGetTagNameImpl(tString& out) const override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetContentSize(long& width, long& height) override;
    void mOnAddedToParent(tUIControl* parent) override;
    void mOnRemovedFromParent(tUIControl* parent) override;
    void mOnUpdate(double now) override;
    void mInvalidateRendering() override;
    void mDeviceChanged() override;
    void mInvalidateLayout(bool fromParent) override;
    bool mHasSomethingToDraw() const override;
    void mOnKeyDown(tUIKeyEventArgs* args) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;
    void mRaiseFocusSetEvent() override;

    // Content
    void mSetText(const tString& text) override;
    void mSetText(const tText& text);
    void mSetTextAsString(const tString& text);
    void mClearText();
    void mInsertText(const tString& text);
    const tString& mGetTextAsString() const;
    bool mIsEmpty() const;
    void mSelectAll();
    void mCut();
    void mCopy();
    void mPaste();
    long mFindNextWordPosition() const;
    long mFindPreviousWordPosition() const;
    bool mIsValidChar(unsigned short c) const;
    const tText& mGetContentText() const { return fContent; }
    long mGetAnchor() const { return fContent.fSelection.fStart; }
    long mGetCaret() const { return fContent.fSelection.fEnd; }
    // Both ends are moved off the middle of a surrogate pair.
    void mSetSelection(long anchor, long caret);

    // The character an engine key code types: 0xFFFF for keys that type none.
    static unsigned short mConvertKeyValueToWideChar(unsigned long code, uint32_t modifiers);
    // Performs the editing or navigation action of an engine key; false when the
    // key is not one, and for every key while read-only.
    virtual bool mConvertKeyValueToControlAction(unsigned long code, uint32_t modifiers);
    virtual void mRaiseValueChangedEvent();
    virtual void mRaiseContentChangedEvent();

    // Mirrors and the properties behind them.
    const tString& mGetValidCharacters() const { return fValidCharacters; }
    const tString& mGetInvalidCharacters() const { return fInvalidCharacters; }
    bool mGetDigitsOnly() const { return fDigitsOnly; }
    long mGetInputSizeLimit() const { return fInputSizeLimit; }
    bool mGetSelectAllOnFocus() const { return fSelectAllOnFocus; }
    long mGetPageSize() const { return fPageSize; }
    tColor mGetCursorColor() const;
    tColor mGetSelectedTextColorPropertyValue() const;
    tColor mGetSelectedBackgroundColorPropertyValue() const;
    void mSetValidCharacters(const tString& characters);
    void mSetInvalidCharacters(const tString& characters);
    void mSetDigitsOnly(bool on);
    void mSetSelectAllOnFocus(bool on);
    void mSetInputSizeLimit(long limit);
    void mSetHorizontalJustify(eTextHorizontalJustify justify);
    void mSetVerticalJustify(eTextVerticalJustify justify);
    void mSetCursorColor(const tColor& color);
    void mSetSelectedTextColorPropertyValue(const tColor& color);
    void mSetSelectedBackgroundColorPropertyValue(const tColor& color);

    // Drawing and scrolling
    void mCalculateDrawnText() const;
    tUIBitmapData* mGetCurrentTexture() const;
    long mWidthToDraw() const;
    long mHeightToDraw() const;
    long mXOffset() const;
    long mYOffset() const;
    virtual long mFindMousePositionInText(long x, long y);
    long mConvertDrawnToTextCursorPosition(long drawn) const;
    const tText& mGetDrawnText() const { return fDrawn; }
    long mGetImageWidth() const { return fImageWidth; }
    long mGetImageHeight() const { return fImageHeight; }
    // The window of the image the texture shows: left, top, right, bottom.
    void mGetView(long& left, long& top, long& right, long& bottom) const
    {
        left = fViewLeft, top = fViewTop, right = fViewRight, bottom = fViewBottom;
    }

    // The span [start, end) of an image extent that a field of inner size
    // shows: kept while the caret [caretStart, caretEnd) stays inside it,
    // moved just far enough to bring the caret back when it leaves, realigned
    // on the caret's far edge when the field's size changed, and always
    // inside the image.
    static void mChooseWindow(long inner, long image, long caretStart, long caretEnd, long& start,
                              long& end);

    tUIMulticastEventHandler<tUINotifyEventArgs> fValueChangedEvent;
    tUIMulticastEventHandler<tUINotifyEventArgs> fContentChangedEvent;

private:
    bool mIsEditable() const { return !fReadOnly; }
    void mApplyTextAttributes();
    void mMakeTextAttributes(tTextAttributes& attributes) const;
    void mAfterEdit();
    void mAfterMove();
    // Inserts pieces at pos with a line break between each two; pos moves past.
    void mInsertPastedPieces(const std::vector<std::vector<unsigned short>>& pieces, long& pos);
    // Places anchor and caret for a navigation: the caret at pos, the anchor
    // too without Shift. True when anything changed.
    bool mMoveTo(long pos, bool extend);
    // Line-wise movement on the drawn text.
    bool mMoveLines(long delta, bool byPixels, bool extend);
    long mLastPositionOfDrawnLine(long line) const;
    bool mTypeCharacter(uint32_t c);
    bool mHasRoomForOneMore() const;
    long mSnap(long pos, int direction) const;
    bool mDeleteBackward();
    bool mDeleteForward();
    tFontManagerBase* mGetFontManager() const;
    void mBuildTexture() const;

    tText fContent;
    mutable tText fDrawn;
    mutable std::vector<long> fSoftBreaks;
    mutable tUIBitmapData* fTexture = nullptr;
    mutable long fDrawnWidth = 0;
    mutable long fDrawnHeight = 0;
    mutable long fImageWidth = 0;
    mutable long fImageHeight = 0;
    mutable long fViewLeft = 0;
    mutable long fViewTop = 0;
    mutable long fViewRight = 0;
    mutable long fViewBottom = 0;
    long fRememberedX = -1;
    bool fTextHidden = false;
    bool fReadOnly = false;
    bool fWordWrap = false;
    bool fOneLineOnly = true;
    long fInputSizeLimit = -1;
    bool fAllowEnterKey = true;
    bool fIgnoreDrag = false;
    unsigned short fHiddenCharacter = 0x2022;
    mutable long fPageSize = 0;
    mutable tString fTextBuffer;
    tString fValidCharacters;
    tString fInvalidCharacters;
    bool fDigitsOnly = false;
    bool fSelectAllOnFocus = false;
    double fBlinkStart = 0;
    bool fBlinkRestart = true;
    // The effective enabled state the text's font was last chosen for.
    bool fFontEnabled = true;
};

// "Text" of an edit text: the content as a string; a write replaces it.
class tEditTextPropertyHandler : public tUIPropertyHandler<tString>
{
public:
    void mGetValue(const tUIObject* object, const tString& name, tString& out) override;
    bool mReadFromString(tUIObject* object, const tString& name, const tString& text) override;
    void mSetValue(tUIObject* object, const tString& name, tString value) override;
    bool mWriteToString(const tUIObject* object, const tString& name, tString& out) override;
};

// Background and border as every control, then the text's texture.
class tEditTextRenderer : public tUIRenderer
{
public:
    void mOnRender(const tUIControl* control, tUIGraphicsInterface* graphics) const override;
};
