#pragma once

#include "UserInterface/Controls/tButton.h"

class tIconBar;

// An icon of the reader's shelf: a push button showing a thumbnail, with an
// optional drop shadow and bookmark ribbon, that hands its mouse input on to
// the shelf it belongs to, so that the shelf can be dragged by its icons and
// a drag is not taken for a click. It keeps the push button's tag and table.
class tIconButton : public tButton
{
public:
    tIconButton();
    ~tIconButton() override;

    void mOnPropertyChanged(const tUIProperty* property) override;
    void mGetDefaultRendererName(tString& name) const override;
    void mOnMouseLeftButtonDown(tUIMouseEventArgs* args) override;
    void mOnMouseLeftButtonUp(tUIMouseEventArgs* args) override;
    void mOnMouseMove(tUIMouseEventArgs* args) override;

    void mSetShowShadow(bool show) { fShowShadow = show; }
    bool mGetShowShadow() const { return fShowShadow; }
    // Not owned; null: a plain button that neither tracks drags nor forwards.
    void mSetOwnerBar(tIconBar* bar) { fOwnerBar = bar; }
    tIconBar* mGetOwnerBar() const { return fOwnerBar; }
    void mSetBookmarked(bool bookmarked);
    bool mIsBookmarked() const { return fBookmarked; }
    bool mWasDragged() const { return fDragged; }
    long mGetPressX() const { return fPressX; }
    // The corner offsets the renderers hand to the picture's drawing.
    void mSetDistortion(const tDistortionPoints& points);
    void mSetDistortionEnabled(bool enabled);
    bool mIsDistortionEnabled() const { return fHasDistortionPoints; }

    // Set by the shelf when it finishes loading; the drawing uses the scale.
    static float fBookmarkScaleSize;
    static eHorzAlignment fBookmarkHorzAlignment;
    static eVertAlignment fBookmarkVertAlignment;

private:
    // The pointer's x in the coordinates of the event's source control.
    static bool mSourceX(const tUIMouseEventArgs* args, long& x);

    tIconBar* fOwnerBar = nullptr;
    bool fDragged = false;
    bool fShowShadow = false;
    long fPressX = 0; // -1 after a release
    bool fBookmarked = false;
};
