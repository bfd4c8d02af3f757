/*
 * Keeps a label's text showing frame-rate figures. The control takes per-frame updates only while
 * it has a parent, registering on add and unregistering on removal and destruction. Each update
 * either widens the slowest frame gap of the current half-second window or, once the window's
 * deadline passes, prints the averaged rate and the slowest frame's rate and starts a new window.
 */
#include "UserInterface/Controls/tFPSLabel.h"

#include "SystemInterface/tFrameTimeManager.h"
#include "UserInterface/Core/tObjectMetaData.h"
#include "UserInterface/Core/tUIManager.h"

#include <algorithm>

tFPSLabel::tFPSLabel() = default;

tFPSLabel::~tFPSLabel()
{
    tUIManager::mUnregisterControlFromUpdates(this);
}

tUIMetaData* tFPSLabel::mStaticGetMetaData()
{
    return tObjectMetaData<tFPSLabel>::mGetInstance();
}

tUIMetaData* tFPSLabel::mGetMetaData() const
{
    return mStaticGetMetaData();
}

void tFPSLabel::mDeclareMetaData(tUIMetaData& table)
{
    table.mSetDefaultProperty(tString("Text"));
}

void tFPSLabel::mGetTagNameImpl(tString& out) const
{
    out = tString("FPSLabel");
}

void tFPSLabel::mOnAddedToParent(tUIControl* parent)
{
    tUIControl::mOnAddedToParent(parent);
    tUIManager::mRegisterControlForUpdates(this);
}

void tFPSLabel::mOnRemovedFromParent(tUIControl* parent)
{
    tUIControl::mOnRemovedFromParent(parent);
    tUIManager::mUnregisterControlFromUpdates(this);
}

void tFPSLabel::mOnUpdate(double now)
{
    if (gMainTime != nullptr)
    {
        // fNextUpdateTime starts at 0, so the first update with a positive time writes the text at
        // once.
        if (now > fNextUpdateTime)
        {
            // Clamping to 1 ms keeps 1.0 / fSlowestFrame finite; a zero gap shows as 1000.0.
            fSlowestFrame = std::max(fSlowestFrame, 0.001);
            const double average = gMainTime->mGetFramesPerSecondAveraged();
            gMainTime->mClearFramesPerSecondAveraged();
            tString text;
            text.mStringPrintf(32, " %3.1f (%3.1f) ", average, 1.0 / fSlowestFrame);
            mSetText(text);
            // Seeds the new window with the latest gap instead of carrying the old maximum
            // forward.
            fSlowestFrame = gMainTime->mGetDiffToMostRecentFrame();
            fNextUpdateTime = now + 0.5;
        }
        else
            fSlowestFrame = std::max(fSlowestFrame, gMainTime->mGetDiffToMostRecentFrame());
    }
    tUIControl::mOnUpdate(now);
}
