// The control's side of input that the tree needs now: focus notifications,
// the mouse-over notification, mouse capture and the rotated hit-test corners.

#include "UserInterface/tUIControl.h"
#include "UserInterface/tUIManager.h"
#include "UserInterface/tUIMetaData.h"

void tUIControl::mRaiseFocusSetEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fFocusSetEvent.mInvoke(this, &args);
}

void tUIControl::mRaiseFocusUnsetEvent()
{
    tUINotifyEventArgs args(this, eKeyModifiers(0));
    fFocusUnsetEvent.mInvoke(this, &args);
}

void tUIControl::mOnMouseOverChanged(tUINotifyEventArgs* args)
{
    fMouseOverChangedEvent.mInvoke(this, args);
}

bool tUIControl::mHasFocus() const
{
    return tUIManager::mHasFocus(this);
}

void tUIControl::mCaptureMouse()
{
    if (mGetUIManager())
        tUIManager::mSetControlWithMouseCapture(this);
}

void tUIControl::mReleaseMouse()
{
    if (mGetUIManager() && tUIManager::mGetControlWithMouseCapture() == this)
        tUIManager::mSetControlWithMouseCapture(nullptr);
}

void tUIControl::mSetRotation(float degrees)
{
    static const tString kName("Rotation");
    mGetMetaData()->mSetPropertyValue<float>(this, kName, degrees);

    // Corners of the requested size rotated about its centre, in the control's
    // own coordinates.
    const float halfWidth = float(fWidth) / 2.0f;
    const float halfHeight = float(fHeight) / 2.0f;
    const float radians = float(double(degrees) * 0.017453292519943295);
    const tVector3D centre(halfWidth, halfHeight, 0.0f);
    const tVector3D corners[4] = {
        tVector3D(-halfWidth, -halfHeight, 0.0f), tVector3D(halfWidth, -halfHeight, 0.0f),
        tVector3D(-halfWidth, halfHeight, 0.0f), tVector3D(halfWidth, halfHeight, 0.0f)};
    for (int i = 0; i < 4; ++i)
        fCorners[i] = corners[i].mRotate2D(radians) + centre;
}
