#pragma once

#include "UserInterface/Core/tUIContentControl.h"

#include <cstdint>

class tLabel;
class tUIBitmapData;

// The image buttons fall back on: "res://default_button.png" until the
// application replaces it, before the first class table is built.
extern tString kDefaultButtonImagePath;
// The default button image as a nine-slice bitmap (edges 2, all stretched);
// null without a UI manager or graphics interface.
tUIBitmapData* GetDefaultButtonImage();

// The base of every clickable control: the press state machine for mouse and
// keys, the click event, the hilite that follows the mouse, the button
// sounds, the press flash and the grid of background cells. Its content is, as
// a rule, a caption label. Abstract: subclasses name their renderer.
class tButtonBase : public tUIContentControl
{
public:
    using tMetaDataParent = tUIContentControl;
    static constexpr const char* kClassName = "tButtonBase";

    enum eButtonState : int32_t
    {
        kButtonStateReleased = 0,
        kButtonStatePressed = 1,
    };

    tButtonBase();
    ~tButtonBase() override;

    static tUIMetaData* mStaticGetMetaData();
    tUIMetaData* mGetMetaData() const override;
    static void mDeclareMetaData(tUIMetaData& table);
    void mOnPropertyChanged(const tUIProperty* property) override;
    void mSetText(const tString& text) override;
    void mOnUpdate(double now) override;
    void mOnDetachedFromUI() override;
    void mHilite(bool on) override;
    void mOnKeyDown(tUIKeyEventArgs* args) override;
    void mOnKeyUp(tUIKeyEventArgs* args) override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;
    // Makes the caption label from the element's text.
    bool mLoadUnhandledSerializeContent(const tString& text) override;

    virtual bool mIsPressed() const { return fButtonState == kButtonStatePressed; }
    virtual unsigned long mGetBackgroundCellCountX() const { return fCellCountX; }
    virtual unsigned long mGetBackgroundCellCountY() const { return fCellCountY; }
    virtual void mSetBackgroundCellCountX(unsigned long count);
    virtual void mSetBackgroundCellCountY(unsigned long count);
    // Raises fClickEvent with this button as the sender.
    virtual void mOnClick(tUINotifyEventArgs* args);

    eButtonState mGetButtonState() const { return fButtonState; }
    void mSetButtonState(eButtonState state);
    bool mIsHilited() const { return fHilited; }
    bool mIsClickOnPress() const;
    void mSetClickOnPress(bool on);
    // The caches only, not the properties.
    void mSetClickSoundDown(const tString& path) { fPressSound = path; }
    void mSetClickSoundUp(const tString& path) { fReleaseSound = path; }
    void mSetMouseOverSound(const tString& path) { fMouseOverSound = path; }

    void mSetLabel(const tString& text);
    const tString& mGetLabel() const;
    bool mLabelWillBeTrimmed();
    // The caption, or null.
    tLabel* mGetCaptionLabel() const;
    const tString& mGetLabelName() const { return fLabelName; }
    // "Label" and the button's address in lowercase hexadecimal.
    void mGenerateButtonLabelName();

    void mCleanUpDownState();
    void mPlayButtonSound(const tString& path);
    // The release sound when released, the press sound when pressed.
    void mPlayButtonClickSound();
    // The pressed cell for 0.2 seconds from the next update; dropped while the
    // button is held down.
    void mFlash();
    bool mIsFlashRequested() const { return fFlashRequested; }
    // A column of 0 to 3 is drawn whatever the state, in the given row; any
    // other column gives the choice back.
    void mSetImageIndexOverride(long column, long row);
    long mGetForcedCellColumn() const { return fForcedCellColumn; }
    long mGetForcedCellRow() const { return fForcedCellRow; }

    static const tColor kGreyedTextColor;

    tUIMulticastEventHandler<tUINotifyEventArgs> fClickEvent;

protected:
    // The light grey, padded, centred look the push, toggle and repeating
    // buttons' tables give themselves.
    static void mOverrideButtonLookDefaults(tUIMetaData& table);
    // Key codes come only with engine key events: a typed character of the same
    // value presses nothing.
    static bool mIsPressKey(const tUIKeyEventArgs* args);
    // The caption follows the button's own "Enabled": grey while disabled
    // unless its colour was given, its own colour (or none) back on enabling.
    void mUpdateCaptionGreying();

    eButtonState fButtonState = kButtonStateReleased;
    tColor fSavedTextColor;
    bool fCaptionGreyed = false;
    tString fLabelName;
    bool fFlashRequested = false;
    bool fFlashing = false;
    double fFlashEndTime = 0.0;
    tString fPressSound;
    tString fReleaseSound;
    tString fMouseOverSound;
    uint32_t fCellCountX = 0;
    uint32_t fCellCountY = 0;
    bool fHilited = false;
    int32_t fForcedCellColumn = -1;
    int32_t fForcedCellRow = 0;
    bool fUseHiliteFont = false;
    tFont fNormalFont;
    tFont fHiliteFont;
};
